/* Prints the texts of the DemoIT table into the open window, each from a copy so that the table
   keeps its unscaled positions. */
PRIVATE void IntuiTextRender( void )
{
  struct IntuiText it;
  UWORD            cnt;

  ComputeFont( DemoScr, Font, &CFont, DemoWidth, DemoHeight );

  for (cnt = 0; cnt < Demo_TNUM; cnt++)
     {
     CopyMem( (char *) &DemoIT[ cnt ], (char *) &it,
              (long) sizeof( struct IntuiText )
            );

     it.ITextFont = &helvetica13;
     /* The text moves up by half the font height, rounded down: a ta_YSize of 15 gives 7 pixels. */
     it.TopEdge   = CFont.OffY + ComputeY( CFont.FontY, it.TopEdge )
                    - (Font->ta_YSize >> 1);

     PrintIText( DemoWnd->RPort, &it, 0, 0 );
     }

  return;
}

