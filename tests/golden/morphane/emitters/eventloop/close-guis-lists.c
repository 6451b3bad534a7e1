   /* Shuts down in order of dependency: the window, then the screen it uses, then the list memory
      that its gadgets displayed. */
   CloseDemoWindow();

   CloseDemoScreen();

   Guarded_FreeLV( FilesLV3_lvm );
   Guarded_FreeLV( More9_lvm );
