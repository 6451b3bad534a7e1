            /* Prints the window's texts again during a refresh, clipped to the damaged area. */
            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( DemoWnd );

                  IntuiTextRender();

               GT_EndRefresh( DemoWnd, TRUE );

               break;

