// Creates the gadgets and menus, opens the window with them and draws its contents. DemoNGad,
// DemoGTypes and DemoGTags describe the gadgets, and a loop turns each entry into a gadget linked
// behind the previous one. OpenDemoScreen() must have run first, because DemoScr, Font and
// VisualInfo are used here. Failure returns -1 for the context, -2 for a gadget, -3 for the menus
// and -4 for the window, and leaves what was made to CloseDemoWindow().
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

   // The context gadget heads the list in DemoGList, and g then names the gadget that the next one
   // is linked to.
   if (!(g = CreateContext( &DemoGList ))) // == NULL
      return( -1 );

   for (lc = 0, tc = 0; lc < Demo_CNT; lc++)
      {
      // Scaling works on a copy, so the table keeps its unscaled values for another opening.
      CopyMem( (char *) &DemoNGad[ lc ], (char *) &ng,
               (long) sizeof( struct NewGadget )
             );

      ng.ng_VisualInfo = VisualInfo;
      ng.ng_TextAttr   = &helvetica13;
      ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX, ng.ng_LeftEdge );
      ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY, ng.ng_TopEdge );

      // Generic gadgets keep the width and height of the table; only their position follows the
      // font.
      if (DemoGTypes[ lc ] != GENERIC_KIND)
         {
         ng.ng_Width   = ComputeX( CFont.FontX, ng.ng_Width );
         ng.ng_Height  = ComputeY( CFont.FontY, ng.ng_Height);
         }

      DemoGadgets[ lc ] = g
                      = CreateGadgetA( (ULONG) DemoGTypes[ lc ],
                                       g,
                                       &ng,
                                       (struct TagItem *) &DemoGTags[ tc ]
                                     );

      // GadTools gives a generic gadget no imagery or activation, so both are set here.
      // GACT_RELVERIFY makes a release over the gadget send a gadget-up event.
      if (g && DemoGTypes[ lc ] == GENERIC_KIND)
         {
         g->Flags        |= GFLG_GADGIMAGE | GFLG_GADGHIMAGE;
         g->Activation   |= GACT_RELVERIFY;
         g->GadgetRender  = (APTR) getImage;
         g->SelectRender  = (APTR) getImage;
         }

      // DemoGTags holds one tag list per gadget, end to end. Tags are pairs, so a list of one tag
      // starting at 5 has its TAG_DONE at 7, and the next list starts at 8. A gadget without tags
      // still needs its own TAG_DONE, or later gadgets would get the wrong lists.
      while (DemoGTags[ tc ] != TAG_DONE)
         tc += 2;

      tc++;

      if (!g) // == NULL
         return( -2 );
      }

   if (!(DemoMenus = CreateMenus( DemoNMenu, GTMN_FrontPen, 0L,
                                TAG_DONE ))) // == NULL
      return( -3 );

   // Menus need their positions computed before SetMenuStrip() may attach them.
   LayoutMenus( DemoMenus, VisualInfo, TAG_DONE );

   if (!(DemoWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + DemoScr->WBorRight,
         WA_Height,        wh + CFont.OffY + DemoScr->WBorBottom,

         WA_IDCMP,        BUTTONIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_MENUPICK,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET,

         WA_Gadgets,       DemoGList,
         WA_Title,         DemoWdt,
         WA_ScreenTitle,   ScrTitle,
         WA_CustomScreen,  DemoScr,
         TAG_DONE ))) // == NULL
      {
      return( -4 );
      }

   // The render routines draw through DemoWnd->RPort, so they can run only once the window is
   // open.
   BBoxRender();

   IntuiTextRender();

   SetMenuStrip( DemoWnd, DemoMenus );

   // GadTools requires this call after opening a window with its gadgets, to finish drawing them.
   GT_RefreshWindow( DemoWnd, NULL );

   return( 0 );
}

