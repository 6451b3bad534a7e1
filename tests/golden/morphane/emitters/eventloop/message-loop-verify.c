// Runs the window's event loop until a handler puts something other than TRUE into running, and
// returns that value. Each message is copied to DemoMsg and replied, and from then on the code
// reads only the copy. HandleDemoVerify() sees the message first, and the switch runs only when it
// returns 0.
PRIVATE int HandleDemoIDCMP( void )
{
   struct IntuiMessage *m;
   int                (*func)( void );
   BOOL                 running = TRUE;

   while (running == TRUE)
      {
      // The port is emptied before waiting, because one signal can stand for several messages.
      if (!(m = GT_GetIMsg( DemoWnd->UserPort ))) // == NULL
         {
         (void) Wait( 1L << DemoWnd->UserPort->mp_SigBit );

         continue;
         }

      CopyMem( (char *) m, (char *) &DemoMsg, 
               (long) sizeof( struct IntuiMessage )
             );

      GT_ReplyIMsg( m );

      if (HandleDemoVerify() == 0)
         {

         switch (DemoMsg.Class)
            {
            case IDCMP_CLOSEWINDOW:
               // A handler that closes the window has to end the loop, since the next pass would
               // read DemoWnd->UserPort.
               running = DemoCloseWindow();
               break;

            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( DemoWnd );

                  BBoxRender();
               GT_EndRefresh( DemoWnd, TRUE );

               break;

            }
         }
      }

   return( running );
}
