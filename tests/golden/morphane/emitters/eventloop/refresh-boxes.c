            /* Redraws the bevel boxes during a refresh, because Intuition does not restore drawing
               made directly into the window. */
            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( DemoWnd );

                  BBoxRender();
               GT_EndRefresh( DemoWnd, TRUE );

               break;

