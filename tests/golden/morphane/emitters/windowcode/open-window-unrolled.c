/****i* SetupGadget() [2.5] *******************************************
*
* NAME
*    SetupGadget()
*
* DESCRIPTION
*    Unrolled the setup gadgets loop that GadToolsBox generated in
*    OpenDemoWindow() so that each gadget can be sized differently.
************************************************************************
*
*/

PRIVATE int tagcount = 0;

// Creates gadget idx, links it behind g and returns it, or NULL on failure. Calls must follow the
// order of the tables, because tagcount moves on by one tag list per call and does not depend on
// idx. The arguments w and h are unscaled and replace the table's size, while the position still
// comes from DemoNGad.
SUBFUNC struct Gadget *SetupGadget( struct Gadget *g, int idx, int w, int h )
{
   IMPORT UWORD     DemoGTypes[];
   IMPORT ULONG     DemoGTags[];

   struct NewGadget ng = { 0, };

   // The copy takes the scaled values, so the shared table stays unscaled.
   CopyMem( (char *) &DemoNGad[ idx ], (char *) &ng,
            (long) sizeof( struct NewGadget )
          );

   ng.ng_VisualInfo = VisualInfo;
   ng.ng_TextAttr   = &helvetica13;

   ng.ng_LeftEdge   = CFont.OffX + ComputeX( CFont.FontX,
                                             ng.ng_LeftEdge
                                           );

   ng.ng_TopEdge    = CFont.OffY + ComputeY( CFont.FontY,
                                             ng.ng_TopEdge
                                           );

   ng.ng_Width      = ComputeX( CFont.FontX, w );
   ng.ng_Height     = ComputeY( CFont.FontY, h );

   // CreateGadgetA() links the gadget behind the old g before g is overwritten. The entry in
   // DemoGadgets lets other code reach the gadget by its ID.
   DemoGadgets[ idx ] = g
                    = CreateGadgetA( (ULONG) DemoGTypes[ idx ],
                                     g, 
                                     &ng, 
                                     (struct TagItem *) &DemoGTags[ tagcount ]
                                   );

   if (!g) // == NULL
      {
      return( NULL );
      }

   // A list with one tag moves tagcount by 2 here and by 1 below, so by 3 in all; an empty list
   // moves it by 1.
   while (DemoGTags[ tagcount ] != TAG_DONE)
      tagcount += 2;

   tagcount++; // Go past the TAG_DONE tag.

   return( g );
}
// Opens the window with one SetupGadget() call per gadget, each result being the predecessor for
// the next call. Returns 0, or -1 for the context, -2 for a gadget and -4 for the window.
PRIVATE int OpenDemoWindow( void )
{
   struct NewGadget  ng;
   struct Gadget    *g;
   UWORD             tc;
   UWORD             wleft, wtop, ww, wh;

   ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );

   ww = ComputeX( CFont.FontX, DemoWidth  );
   wh = ComputeY( CFont.FontY, DemoHeight );

   wleft = (DemoScr->Width  - DemoWidth ) / 2;
   wtop  = (DemoScr->Height - DemoHeight) / 2;

   if (!(g = CreateContext( &DemoGList ))) // == NULL
      return( -1 );

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_Ok, 80, 14 ))) // == NULL
         {
         // Gadgets made before the failure stay linked in DemoGList, from which CloseDemoWindow()
         // frees them.
         return( -2 );
         }

         // Customize the width & height here:
      if (!(g = SetupGadget( g, ID_7, 120, 30 ))) // == NULL
         {
         return( -2 );
         }

   // GadTools needs the IDCMP classes of each gadget kind in the window, so a new kind means
   // adding its macro here. WFLG_RMBTRAP keeps the right mouse button from starting menu
   // selection.
   if (!(DemoWnd = OpenWindowTags( NULL,

         WA_Left,          wleft,
         WA_Top,           wtop,
         WA_Width,         ww + CFont.OffX + DemoScr->WBorRight,
         WA_Height,        wh + CFont.OffY + DemoScr->WBorBottom,

         WA_IDCMP,        BUTTONIDCMP | STRINGIDCMP | 
           IDCMP_CLOSEWINDOW | IDCMP_GADGETDOWN | IDCMP_MENUPICK,

         WA_Flags,         WFLG_ACTIVATE | WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET
           | WFLG_CLOSEGADGET | WFLG_RMBTRAP,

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

