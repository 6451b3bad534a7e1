   /* Closes the window before the screen, because the gadgets and menus depend on the screen's
      visual information. */
   CloseDemoWindow();

   CloseDemoScreen();

