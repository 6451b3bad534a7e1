/*
 * Obtains what the window needs from its screen: the font, the screen itself, the layout values in
 * CFont, the visual information and, as an option, the image class and object. Each failure
 * returns its own negative code, and RETURN_OK means success. Nothing is undone on failure, so the
 * caller has to run CloseDemoScreen().
 */
#ifdef USE_ACTIVE_SCREEN

// Tells CloseDemoScreen() whether DemoScr still carries the lock taken by LockPubScreen().
PRIVATE BOOL UnlockFlag = FALSE;

#endif

PRIVATE int OpenDemoScreen( void )
{
#  ifdef USE_ACTIVE_SCREEN

   struct Screen *chk = GetActiveScreen();

#  endif

   if (!(DemoFont = OpenDiskFont( &Times_New_Roman15 ))) // == NULL
      return( -5 );

   Font = &Attr;

   if (!(DemoScr = LockPubScreen( PubScreenName ))) // == NULL
      return( -1 );

#   ifdef USE_ACTIVE_SCREEN
   // If another screen is active, the lock just taken is given back and DemoScr changes to that
   // screen. If chk is NULL or the same screen, the lock is kept.
   if (chk && chk != DemoScr)
      {
      UnlockPubScreen( NULL, DemoScr );
      DemoScr = chk;
      UnlockFlag = FALSE;
      }
   else
      UnlockFlag = TRUE;
#  endif

   ComputeFont( DemoScr, Font, &CFont, 0, 0 );

   // Visual information belongs to one screen, so it is fetched only after DemoScr has its final
   // value.
   if (!(VisualInfo = GetVisualInfo( DemoScr, TAG_DONE ))) // == NULL
      return( -2 );

#  ifdef USE_BOOPSI_IMAGE
   if (!(getClass = initGet())) // == NULL
      return( -3 );

   if (!(getImage = NewObject( getClass, NULL,
                               GT_VisualInfo, VisualInfo,
                               TAG_DONE ))) // == NULL
      return( -4 );
#  endif

   return( RETURN_OK );
}
