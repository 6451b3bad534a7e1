// Takes the window apart in order of dependency: the menu strip is detached before the menus are
// freed, and the window is closed before its gadgets are freed. Pointers are tested and then
// cleared, so shutdown can call this again after a close event.
PRIVATE void CloseDemoWindow( void )
{
   if (DemoMenus) // != NULL
      {
      // Menus exist without a window when OpenWindowTags() failed after CreateMenus().
      if (DemoWnd) // != NULL
         ClearMenuStrip( DemoWnd );
      FreeMenus( DemoMenus );
      DemoMenus = NULL;
      }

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
