// The event side of the generated program: per-class handler stubs, the verify handler, the
// message loop, and the start-up and shut-down fragments that main places.
#include "GTBEventLoop.h"
#include "CwrightModel.h"
#include "CwrightRun.h"
#include "CwrightIdents.h"
#include "OutputSink.h"
#include "WindowTags.h"

namespace {

using namespace intuition;

// The classes in the order of both the stubs and the case blocks. A class without a name gets
// no stub of its own; the special ones are written by the callers. The class's symbol comes from
// the IDCMP table.
struct IDCMPClass {
    // One IDCMP flag; both emitters test it against the window's mask, so a row holds a single
    // bit.
    uint32_t    bit;
    // Suffix of the stub's name after the project name: with project Demo, "NewSize" becomes
    // DemoNewSize. The stub and the call in its case are both built from this text, which keeps
    // them matching.
    const char *name;
};

// A new named row gets its stub and its case from the general branches of the two emitters. A row
// with nullptr needs its own case in outputTheIDCMPs, since the default there writes nothing for
// it. Flags without a row, such as the verify classes, produce neither.
constexpr IDCMPClass idcmpClasses[] = {
    { IDCMP_CLOSEWINDOW,   "CloseWindow"    },
    { IDCMP_GADGETDOWN,    nullptr          },
    { IDCMP_GADGETUP,      nullptr          },
    { IDCMP_MENUPICK,      nullptr          },
    { IDCMP_VANILLAKEY,    "VanillaKey"     },
    { IDCMP_RAWKEY,        "RawKey"         },
    { IDCMP_NEWSIZE,       "NewSize"        },
    { IDCMP_REFRESHWINDOW, nullptr          },
    { IDCMP_MOUSEBUTTONS,  "MouseButtons"   },
    { IDCMP_MOUSEMOVE,     "MouseMove"      },
    { IDCMP_REQSET,        "ReqSet"         },
    { IDCMP_REQCLEAR,      "ReqClear"       },
    { IDCMP_NEWPREFS,      "NewPrefs"       },
    { IDCMP_DISKINSERTED,  "DiskInserted"   },
    { IDCMP_DISKREMOVED,   "DiskRemoved"    },
    { IDCMP_ACTIVEWINDOW,  "ActiveWindow"   },
    { IDCMP_INACTIVEWINDOW,"InActiveWindow" },
    { IDCMP_DELTAMOVE,     "DeltaMove"      },
    { IDCMP_INTUITICKS,    "IntuiTicks"     },
    { IDCMP_IDCMPUPDATE,   "IDCMPUpdate"    },
    { IDCMP_MENUHELP,      "MenuHelp"       },
    { IDCMP_CHANGEWINDOW,  "ChangeWindow"   },
    { IDCMP_GADGETHELP,    "GadgetHelp"     },
};

} // namespace

// Takes the verify classes out of the mask after writing their handlers, so the caller goes on
// with the rest. For 0x00002A04 it writes the handlers and returns 0x00000204; without a verify
// bit it writes nothing and returns the mask as it was.
uint32_t genVerifyHandler(Sink &out, uint32_t mask)
{
    const char *P = projectName;

    // One verify bit is enough to write all three stubs, because the switch in the dispatcher
    // below calls all three whatever the mask holds.
    if (mask & VERIFY_CLASSES)
    {
        out.print("PRIVATE int %sMenuVerify( void )\n{\n   int rval = TRUE;\n\n   return( rval );\n}\n\n", P);
        out.print("PRIVATE int %sReqVerify( void )\n{\n   int rval = TRUE;\n\n   return( rval );\n}\n\n", P);
        out.print("PRIVATE int %sSizeVerify( void )\n{\n   int rval = TRUE;\n\n   return( rval );\n}\n\n", P);

        // The generated dispatcher returns TRUE when the message was a verify class and FALSE for
        // others; the message loop runs its own switch only on FALSE. The stubs' own results are
        // not used.
        out.print("PRIVATE int Handle%sVerify( void )\n{\n", P);
        out.print("   int rc = FALSE;\n\n");
        out.print("   switch (%sMsg.Class)\n", P);
        out.print("      {\n");
        out.print("      case IDCMP_MENUVERIFY:\n         %sMenuVerify();\n         rc = TRUE;\n         break;\n\n      case IDCMP_REQVERIFY:\n         %sReqVerify();\n         rc = TRUE;\n         break;\n\n      case IDCMP_SIZEVERIFY:\n         %sSizeVerify();\n         rc = TRUE;\n         break;\n      }\n\n   return( rc );\n}\n\n",
                P, P, P);
    }

    return mask & ~VERIFY_CLASSES;
}

// Writes the functions that the cases of outputTheIDCMPs call. Both work from windowIDCMP, which
// must not change between this and outputIDCMPCode, or a case could call a stub that was not
// written.
void outputIDCMPHandlers(Sink &out)
{
    const char *P    = projectName;
    uint32_t    mask = genVerifyHandler(out, windowIDCMP);

    for (const IDCMPClass &c : idcmpClasses)
    {
        if (!c.name || !(mask & c.bit))
            continue;

        // The signatures here must agree with the calls in outputTheIDCMPs: VanillaKey takes the
        // message code, RawKey a pointer to the message, the others nothing. CloseWindow returns
        // FALSE, which ends the message loop after the call that closes the window; the other
        // stubs return TRUE and keep it going.
        if (c.bit == IDCMP_CLOSEWINDOW)
            out.print("PRIVATE int %sCloseWindow( void )\n{\n   Close%sWindow();\n\n   return( FALSE );\n}\n\n", P, P);
        else if (c.bit == IDCMP_VANILLAKEY)
            out.print("PRIVATE int %sVanillaKey( int whichKey )\n{\n   int rval = TRUE;\n\n   switch (whichKey)\n      {\n      case 'q':\n      case 'Q':\n         break;\n\n      default:\n         break;\n\n      }\n\n   return( rval );\n}\n\n", P);
        else if (c.bit == IDCMP_RAWKEY)
            out.print("PRIVATE int %sRawKey( struct IntuiMessage *m )\n{\n   int rval = TRUE;\n\n   switch (m->Code)\n      {\n      case HELP: // 0x5F == 95\n         break;\n\n      default:\n         break;\n\n      }\n\n   return( rval );\n}\n\n", P);
        else
            out.print("PRIVATE int %s%s( void )\n{\n   int rval = TRUE;\n\n   return( rval );\n}\n\n", P, c.name);
    }

}

void outputTheIDCMPs(Sink &out, uint32_t mask)
{
    const char *P = projectName;

    // Walking the table rather than the mask's bits fixes the order of the cases and passes over
    // bits that have no row.
    for (const IDCMPClass &c : idcmpClasses)
    {
        if (!(mask & c.bit))
            continue;

        switch (c.bit)
        {
            // Gadgets need no stub by class: the handler's address is taken from the UserData of
            // the gadget that sent the message. A gadget with NULL there leaves running unchanged,
            // so the loop continues.
            case IDCMP_GADGETDOWN:
                out.print("            case IDCMP_GADGETDOWN:\n               func = (int (*)( void )) ((struct Gadget *) %sMsg.IAddress)->UserData;\n\n               if (func) // != NULL\n                  running = func();\n\n               break;\n\n", P);
                break;

            case IDCMP_GADGETUP:
                out.print("            case IDCMP_GADGETUP:\n               func = (int (*)( void )) ((struct Gadget *) %sMsg.IAddress)->UserData;\n\n               if (func) // != NULL\n                  running = func();\n\n               break;\n\n", P);
                break;

            // MENUNULL means that no item was chosen, so there is nothing to look up. Otherwise
            // the handler comes from the item's user data, as with the gadgets.
            case IDCMP_MENUPICK:
                // mfunc starts as NULL: an item that ItemAddress() does not find must not call
                // through an unset pointer.
                out.print("            case IDCMP_MENUPICK:\n               if (%sMsg.Code != MENUNULL)\n                  {\n                  int (*mfunc)( void ) = NULL;\n\n                  struct MenuItem *n = ItemAddress( %sMenus, %sMsg.Code );\n\n                  if (n)               // != NULL\n                     mfunc = (int (*)( void )) (GTMENUITEM_USERDATA( n ));\n\n                  if (mfunc)           // != NULL\n                     running = mfunc();\n                  }\n\n               break;\n\n",
                        P, P, P);
                break;

            case IDCMP_VANILLAKEY:
                out.print("            case IDCMP_VANILLAKEY:\n               running = %sVanillaKey( %sMsg.Code );\n               break;\n\n", P, P);
                break;

            case IDCMP_RAWKEY:
                out.print("            case IDCMP_RAWKEY:\n               running = %sRawKey( &%sMsg );\n               break;\n\n", P, P);
                break;

            // Drawing goes between GT_BeginRefresh and GT_EndRefresh, which must stay paired even
            // when there is nothing of the program's own to redraw. The render calls are written
            // only if the model has boxes or texts.
            case IDCMP_REFRESHWINDOW:
                out.print("            case IDCMP_REFRESHWINDOW:\n               GT_BeginRefresh( %sWnd );\n\n", P);

                if (bboxCount > 0)
                    out.print("                  BBoxRender();\n");

                if (itextCount > 0)
                    out.print("                  IntuiTextRender();\n\n");

                out.print("               GT_EndRefresh( %sWnd, TRUE );\n\n               break;\n\n", P);
                break;

            default:
                if (c.name)
                    out.print("            case %s:\n               running = %s%s();\n               break;\n\n",
                            getIDCMPFlag(c.bit), P, c.name);
                break;
        }
    }

}

// The generated loop runs while running is exactly TRUE, so a handler stops it with any other
// value, and that value is what the function returns.
void outputIDCMPCode(Sink &out)
{
    const char *P = projectName;

    out.print("PRIVATE int Handle%sIDCMP( void )\n{\n", P);
    out.print("   struct IntuiMessage *m;\n");
    out.print("   int                (*func)( void );\n");
    out.print("   BOOL                 running = TRUE;\n\n");
    out.print("   while (running == TRUE)\n      {\n");
    // Wait is reached only when the port is empty, and the port is read again after it. One signal
    // can stand for several messages, so each must be fetched before the program sleeps again.
    out.print("      if (!(m = GT_GetIMsg( %sWnd->UserPort ))) // == NULL\n         {\n         (void) Wait( 1L << %sWnd->UserPort->mp_SigBit );\n\n         continue;\n         }\n\n",
            P, P);
    // The message belongs to Intuition again once it is replied to, so the copy has to come before
    // the reply, and the handlers read only the copy.
    out.print("      CopyMem( (char *) m, (char *) &%sMsg, \n               (long) sizeof( struct IntuiMessage )\n             );\n\n", P);
    out.print("      GT_ReplyIMsg( m );\n\n");

    // The same test on windowIDCMP as in genVerifyHandler, so the dispatcher is called just when
    // it was written.
    if (windowIDCMP & VERIFY_CLASSES)
    {
        out.print("      if (Handle%sVerify() == 0)\n         {\n\n", P);
        out.print("         switch (%sMsg.Class)\n", P);
        out.print("            {\n");
        outputTheIDCMPs(out, windowIDCMP);
        // Closes the inner switch only. The brace written after the two branches closes the if
        // here, but the switch in the plain form, so both forms share the same ending.
        out.print("            }\n");
    }
    else
    {
        out.print("      switch (%sMsg.Class)\n", P);
        out.print("         {\n");
        outputTheIDCMPs(out, windowIDCMP);
    }

    out.print("         }\n");
    out.print("      }\n\n");
    out.print("   return( running );\n}\n");
}

// The fragment relies on its surroundings: the function it is placed in needs a variable rval and
// a label exitSetup. The run must be built from the current gadget table, because its names are
// looked up by gadget index.
void outputOpenGUIs(Sink &out, const Run &run)
{
    const char *P = projectName;

    out.print("   if (Open%sScreen() != RETURN_OK)\n", P);
    out.print("      {\n      rval = ERROR_ON_OPENING_SCREEN;\n\n      ShutdownProgram();\n\n      goto exitSetup;\n      }\n\n");
    out.print("   if (Open%sWindow() != RETURN_OK)\n", P);
    out.print("      {\n      rval = ERROR_ON_OPENING_WINDOW;\n\n      ShutdownProgram();\n\n      goto exitSetup;\n      }\n");

    if (listviewGCount > 0)
    {
        // <N>List and <N><I>_lvm: the list view's names (CwrightIdents.h), N its action name.
        const ProgramNames &names = run.names;

        for (int i = 0; i < gadgetCount; i++)
        {
            // A list view with choices fills its list memory, the first of the name only.
            if (!names.listMemOwner[i])
                continue;

            const char *N   = names.listName[i].c_str();
            const char *M   = names.listMemName[i].c_str();
            const char *ID  = names.idSuffix[i].c_str();
            // The label array and its count are named after the gadget's ID, not its index: a list
            // view with ID 9 at index 3 uses LV9_NUM_ELEMENTS and LV_9Lbls.
            int         I   = ngads[i].ng_GadgetID;

            out.print("\n");
            out.print("   %s = Guarded_AllocLV( LV%d_NUM_ELEMENTS, ELEMENT_SIZE );\n\n", M, I);
            out.print("   if ( !%s ) // == NULL\n", M);
            // The else block gives each list its own k, so several lists can follow one another in
            // one function.
            out.print("      {\n      rval = ERROR_NO_FREE_STORE;\n\n      ShutdownProgram();\n\n      goto exitSetup;\n      }\n   else\n      {\n      int k = 0;\n\n");
            out.print("      SetupList( &%s, %s );\n\n", N, M);
            out.print("      for (k = 0; k < LV%d_NUM_ELEMENTS; k++)\n         {\n", I);
            // Each string has a fixed slot of ELEMENT_SIZE in one block of memory, so choice k
            // starts at k * ELEMENT_SIZE.
            out.print("         StringNCopy( &%s->lvm_NodeStrs[ k * ELEMENT_SIZE ],\n                      LV_%dLbls[ k ], ELEMENT_SIZE\n                    );\n", M, I);
            out.print("         }\n\n");
            // Comes after the copying, so the gadget is handed the list with its strings in place,
            // and after the window is opened, since it names that window.
            out.print("      ModifyListView( %sGadgets[ ID_%s ], %sWnd, &%s, NULL );\n", P, ID, P, N);
            out.print("      }\n\n");
        }
    }

}

// Undoes the start-up in reverse: the window goes before the screen it stands on, and the list
// memory last, when no gadget shows it any more.
void outputCloseGUIs(Sink &out, const Run &run)
{
    const char *P = projectName;

    out.print("   Close%sWindow();\n\n", P);
    out.print("   Close%sScreen();\n\n", P);

    if (listviewGCount > 0)
    {
        const ProgramNames &names = run.names;

        // The same owner test as in outputOpenGUIs, so list views that share one memory name give
        // one free for one allocation.
        for (int i = 0; i < gadgetCount; i++)
            if (names.listMemOwner[i])
                out.print("   Guarded_FreeLV( %s );\n", names.listMemName[i].c_str());
    }

}
