/* Draws the window's bevel boxes, with positions and sizes scaled to the font through CFont. The
   window must be open, since the boxes go straight into its rastport, and they have to be drawn
   again after damage. Positions also get the offsets OffX and OffY, while widths and heights are
   only scaled. */
PRIVATE void BBoxRender( void )
{
   /* CFont is shared, and OpenDemoScreen() fills it for a size of 0 by 0, so it is computed here
      for the window's own size. */
   ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );

   /* The left edge becomes OffX plus the scaled 5, the width just the scaled 100. Without
      GTBB_Recessed the box looks raised. */
   DrawBevelBox( DemoWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   5 ),
                 CFont.OffY + ComputeY( CFont.FontY,   6 ),
                 ComputeX( CFont.FontX, 100 ),
                 ComputeY( CFont.FontY,  50 ),
                 GT_VisualInfo, VisualInfo,
                 TAG_DONE
               );

   DrawBevelBox( DemoWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,  10 ),
                 CFont.OffY + ComputeY( CFont.FontY,  20 ),
                 ComputeX( CFont.FontX, 300 ),
                 ComputeY( CFont.FontY,  40 ),
                 GT_VisualInfo, VisualInfo,
                 GTBB_Recessed, TRUE,
                 TAG_DONE
               );

   /* A position of 0, 0 is the layout's origin, so this frame begins at the offsets themselves. */
   DrawBevelBox( DemoWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   0 ),
                 CFont.OffY + ComputeY( CFont.FontY,   0 ),
                 ComputeX( CFont.FontX,  50 ),
                 ComputeY( CFont.FontY,  50 ),
                 GT_VisualInfo,  VisualInfo,
                 GTBB_FrameType, BBFT_ICONDROPBOX,
                 TAG_DONE
               );

   /* Frame type and recessed look are separate tags and can be combined. */
   DrawBevelBox( DemoWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   7 ),
                 CFont.OffY + ComputeY( CFont.FontY,   8 ),
                 ComputeX( CFont.FontX,   9 ),
                 ComputeY( CFont.FontY,  10 ),
                 GT_VisualInfo,  VisualInfo,
                 GTBB_FrameType, BBFT_ICONDROPBOX,
                 GTBB_Recessed,  TRUE,
                 TAG_DONE
               );

   /* This box lies within the 50 by 50 frame at 0, 0, so the order of the calls decides whose
      lines end up on top. */
   DrawBevelBox( DemoWnd->RPort,
                 CFont.OffX + ComputeX( CFont.FontX,   1 ),
                 CFont.OffY + ComputeY( CFont.FontY,   2 ),
                 ComputeX( CFont.FontX,   3 ),
                 ComputeY( CFont.FontY,   4 ),
                 GT_VisualInfo, VisualInfo,
                 TAG_DONE
               );

   return;
}

