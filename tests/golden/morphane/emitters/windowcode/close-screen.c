// Releases what OpenDemoScreen() obtained, users before the things they use. Each pointer is
// tested first, so the routine also works after an open that failed halfway, and a released
// pointer is set to NULL so that a second call skips it.
PRIVATE void CloseDemoScreen( void )
{
#  ifdef USE_BOOPSI_IMAGE
   if (getImage) // != NULL
      {
      DisposeObject( getImage );

      getImage = NULL;
      }

   // A class cannot be freed while objects of it exist, so the image above has to go first.
   if (getClass) // != NULL
      {
      FreeClass( getClass );

      getClass = NULL;
      }
#  endif

   if (VisualInfo) // != NULL
      {
      FreeVisualInfo( VisualInfo );

      VisualInfo = NULL;
      }

#  ifdef USE_ACTIVE_SCREEN
   // UnlockFlag is FALSE when OpenDemoScreen() switched to the active screen; it gave the public
   // screen's lock back then, so none is left to release.
   if ((UnlockFlag == TRUE) && DemoScr) // != NULL
      {
      UnlockPubScreen( NULL, DemoScr );

      DemoScr = NULL;
      }
#  else
   if (DemoScr) // != NULL
      {
      UnlockPubScreen( NULL, DemoScr );

      DemoScr = NULL;
      }
#  endif

   if (DemoFont) // != NULL
      {
      CloseFont( DemoFont );

      DemoFont = NULL;
      }

   return;
}
