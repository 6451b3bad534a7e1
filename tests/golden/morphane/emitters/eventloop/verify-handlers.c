/* Handles the verify classes apart from the other window events. HandleDemoVerify() picks the
   handler by DemoMsg.Class and returns TRUE for the three classes it knows, which makes the event
   loop skip its own switch, and FALSE for other classes. The handlers' results are dropped, so
   they cannot end the loop. */
PRIVATE int DemoMenuVerify( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoReqVerify( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoSizeVerify( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int HandleDemoVerify( void )
{
   int rc = FALSE;

   switch (DemoMsg.Class)
      {
      case IDCMP_MENUVERIFY:
         DemoMenuVerify();
         rc = TRUE;
         break;

      case IDCMP_REQVERIFY:
         DemoReqVerify();
         rc = TRUE;
         break;

      case IDCMP_SIZEVERIFY:
         DemoSizeVerify();
         rc = TRUE;
         break;
      }

   return( rc );
}

