// Opens a window that has only the GadTools context in its gadget list and no menus. Its inner
// size is scaled to the font, and offsets and screen borders are added so that they take nothing
// from the layout. With no IDCMP classes requested, Intuition gives the window no UserPort, so an
// event loop that reads the port cannot serve it.
PRIVATE int OpenDemoWindow( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             lc, tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );

   ww = ComputeX( CFont.FontX, DemoWidth  );
   wh = ComputeY( CFont.FontY, DemoHeight );

   wleft = (DemoScr->Width  - DemoWidth ) / 2;
   wtop  = (DemoScr->Height - DemoHeight) / 2;

   // The context is allocated memory even without gadgets, so CloseDemoWindow() has to free
   // DemoGList also when the window fails to open.
   if (!(g = CreateContext( &DemoGList ))) // == NULL
      return( -1 );

   if (!(DemoWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + DemoScr->WBorRight,
         WA_Height,        wh + CFont.OffY + DemoScr->WBorBottom,

         WA_IDCMP,        0L,

         WA_Flags,         0L,

         WA_Gadgets,       DemoGList,
         WA_Title,         DemoWdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  DemoScr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   GT_RefreshWindow( DemoWnd, NULL );

   return( 0 );
}

