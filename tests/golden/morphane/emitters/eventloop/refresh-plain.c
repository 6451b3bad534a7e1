            /* Answers a refresh event with an empty begin and end pair, which is still needed to
               clear the damage. */
            case IDCMP_REFRESHWINDOW:
               GT_BeginRefresh( DemoWnd );

               GT_EndRefresh( DemoWnd, TRUE );

               break;

