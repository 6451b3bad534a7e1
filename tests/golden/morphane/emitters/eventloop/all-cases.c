            // Turns one Intuition message, held as a copy in DemoMsg, into a handler call chosen
            // by its class. Gadget and menu events reach their functions through pointers kept in
            // the gadget's or menu item's user data; the other classes call a fixed Demo function.
            // A handler's result goes into running, so it decides whether the surrounding event
            // loop goes on, while a refresh leaves running as it was.
            case IDCMP_CLOSEWINDOW:
               running = DemoCloseWindow();
               break;

            case IDCMP_GADGETDOWN:
               // For this class IAddress points to the gadget, whose UserData is cast back to a
               // function without arguments. A gadget with NULL there is ignored and running keeps
               // its value.
               func = (int (*)( void )) ((struct Gadget *) DemoMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_GADGETUP:
               // The same pointer serves press and release, so a gadget that reports both classes
               // has its function run twice per click.
               func = (int (*)( void )) ((struct Gadget *) DemoMsg.IAddress)->UserData;

               if (func) // != NULL
                  running = func();

               break;

            case IDCMP_MENUPICK:
               // MENUNULL means the menu was left without a choice, so there is no item to look
               // up.
               if (DemoMsg.Code != MENUNULL)
                  {
                  int (*mfunc)( void ) = NULL;

                  struct MenuItem *n = ItemAddress( DemoMenus, DemoMsg.Code );

                  // GadTools stores the user data behind the MenuItem structure, so this macro
                  // works only on menus made by CreateMenus().
                  if (n)               // != NULL
                     mfunc = (int (*)( void )) (GTMENUITEM_USERDATA( n ));

                  if (mfunc)           // != NULL
                     running = mfunc();
                  }

               break;

            case IDCMP_VANILLAKEY:
               running = DemoVanillaKey( DemoMsg.Code );
               break;

            case IDCMP_RAWKEY:
               // The handler gets the address of the copy and reads the key code from it, unlike
               // the vanilla key handler, which is given the code itself.
               running = DemoRawKey( &DemoMsg );
               break;

            case IDCMP_NEWSIZE:
               running = DemoNewSize();
               break;

            case IDCMP_REFRESHWINDOW:
               // Drawing up to GT_EndRefresh() is clipped to the damaged area, so the full render
               // routines can be called as they are.
               GT_BeginRefresh( DemoWnd );

                  BBoxRender();
                  IntuiTextRender();

               // TRUE says that the repair is complete, which lets Intuition clear the damage.
               GT_EndRefresh( DemoWnd, TRUE );

               break;

            case IDCMP_MOUSEBUTTONS:
               running = DemoMouseButtons();
               break;

            case IDCMP_MOUSEMOVE:
               running = DemoMouseMove();
               break;

            case IDCMP_REQSET:
               running = DemoReqSet();
               break;

            case IDCMP_REQCLEAR:
               running = DemoReqClear();
               break;

            case IDCMP_NEWPREFS:
               running = DemoNewPrefs();
               break;

            case IDCMP_DISKINSERTED:
               running = DemoDiskInserted();
               break;

            case IDCMP_DISKREMOVED:
               running = DemoDiskRemoved();
               break;

            case IDCMP_ACTIVEWINDOW:
               running = DemoActiveWindow();
               break;

            case IDCMP_INACTIVEWINDOW:
               running = DemoInActiveWindow();
               break;

            case IDCMP_DELTAMOVE:
               running = DemoDeltaMove();
               break;

            case IDCMP_INTUITICKS:
               running = DemoIntuiTicks();
               break;

            case IDCMP_IDCMPUPDATE:
               running = DemoIDCMPUpdate();
               break;

            case IDCMP_MENUHELP:
               running = DemoMenuHelp();
               break;

            case IDCMP_CHANGEWINDOW:
               running = DemoChangeWindow();
               break;

            case IDCMP_GADGETHELP:
               running = DemoGadgetHelp();
               break;

