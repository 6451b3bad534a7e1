   /* Opens the screen and then the window on it; if either fails, rval records which one,
      ShutdownProgram() runs and control jumps to exitSetup. */
   if (OpenDemoScreen() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_SCREEN;

      ShutdownProgram();

      goto exitSetup;
      }

   if (OpenDemoWindow() != RETURN_OK)
      {
      rval = ERROR_ON_OPENING_WINDOW;

      ShutdownProgram();

      goto exitSetup;
      }
