// Closes the window before freeing its gadgets, which Intuition uses while it is open; cleared
// pointers let a second call do nothing.
PRIVATE void CloseDemoWindow( void )
{
   if (DemoWnd) // != NULL
      {
      CloseWindow( DemoWnd );

      DemoWnd = NULL;
      }

   if (DemoGList) // != NULL
      {
      FreeGadgets( DemoGList );

      DemoGList = NULL;
      }

   return;
}
