// Event-loop emitters: whole generated texts for hand-built run states and models.
#include "GTBTemplate.h"
#include "Cwright.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The generated texts, written out as the program shows them.

const char *const kVerify =
    "PRIVATE int DemoMenuVerify( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoReqVerify( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoSizeVerify( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int HandleDemoVerify( void )\n"
    "{\n"
    "   int rc = FALSE;\n"
    "\n"
    "   switch (DemoMsg.Class)\n"
    "      {\n"
    "      case IDCMP_MENUVERIFY:\n"
    "         DemoMenuVerify();\n"
    "         rc = TRUE;\n"
    "         break;\n"
    "\n"
    "      case IDCMP_REQVERIFY:\n"
    "         DemoReqVerify();\n"
    "         rc = TRUE;\n"
    "         break;\n"
    "\n"
    "      case IDCMP_SIZEVERIFY:\n"
    "         DemoSizeVerify();\n"
    "         rc = TRUE;\n"
    "         break;\n"
    "      }\n"
    "\n"
    "   return( rc );\n"
    "}\n"
    "\n";

const char *const kAllHandlers =
    "PRIVATE int DemoMenuVerify( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoReqVerify( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoSizeVerify( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int HandleDemoVerify( void )\n"
    "{\n"
    "   int rc = FALSE;\n"
    "\n"
    "   switch (DemoMsg.Class)\n"
    "      {\n"
    "      case IDCMP_MENUVERIFY:\n"
    "         DemoMenuVerify();\n"
    "         rc = TRUE;\n"
    "         break;\n"
    "\n"
    "      case IDCMP_REQVERIFY:\n"
    "         DemoReqVerify();\n"
    "         rc = TRUE;\n"
    "         break;\n"
    "\n"
    "      case IDCMP_SIZEVERIFY:\n"
    "         DemoSizeVerify();\n"
    "         rc = TRUE;\n"
    "         break;\n"
    "      }\n"
    "\n"
    "   return( rc );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoCloseWindow( void )\n"
    "{\n"
    "   CloseDemoWindow();\n"
    "\n"
    "   return( FALSE );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoVanillaKey( int whichKey )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   switch (whichKey)\n"
    "      {\n"
    "      case 'q':\n"
    "      case 'Q':\n"
    "         break;\n"
    "\n"
    "      default:\n"
    "         break;\n"
    "\n"
    "      }\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoRawKey( struct IntuiMessage *m )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   switch (m->Code)\n"
    "      {\n"
    "      case HELP: // 0x5F == 95\n"
    "         break;\n"
    "\n"
    "      default:\n"
    "         break;\n"
    "\n"
    "      }\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoNewSize( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoMouseButtons( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoMouseMove( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoReqSet( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoReqClear( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoNewPrefs( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoDiskInserted( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoDiskRemoved( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoActiveWindow( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoInActiveWindow( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoDeltaMove( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoIntuiTicks( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoIDCMPUpdate( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoMenuHelp( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoChangeWindow( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n"
    "PRIVATE int DemoGadgetHelp( void )\n"
    "{\n"
    "   int rval = TRUE;\n"
    "\n"
    "   return( rval );\n"
    "}\n"
    "\n";

const char *const kAllCases =
    "            case IDCMP_CLOSEWINDOW:\n"
    "               running = DemoCloseWindow();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_GADGETDOWN:\n"
    "               func = (int (*)( void )) ((struct Gadget *) DemoMsg.IAddress)->UserData;\n"
    "\n"
    "               if (func) // != NULL\n"
    "                  running = func();\n"
    "\n"
    "               break;\n"
    "\n"
    "            case IDCMP_GADGETUP:\n"
    "               func = (int (*)( void )) ((struct Gadget *) DemoMsg.IAddress)->UserData;\n"
    "\n"
    "               if (func) // != NULL\n"
    "                  running = func();\n"
    "\n"
    "               break;\n"
    "\n"
    "            case IDCMP_MENUPICK:\n"
    "               if (DemoMsg.Code != MENUNULL)\n"
    "                  {\n"
    "                  int (*mfunc)( void ) = NULL;\n"
    "\n"
    "                  struct MenuItem *n = ItemAddress( DemoMenus, DemoMsg.Code );\n"
    "\n"
    "                  if (n)               // != NULL\n"
    "                     mfunc = (int (*)( void )) (GTMENUITEM_USERDATA( n ));\n"
    "\n"
    "                  if (mfunc)           // != NULL\n"
    "                     running = mfunc();\n"
    "                  }\n"
    "\n"
    "               break;\n"
    "\n"
    "            case IDCMP_VANILLAKEY:\n"
    "               running = DemoVanillaKey( DemoMsg.Code );\n"
    "               break;\n"
    "\n"
    "            case IDCMP_RAWKEY:\n"
    "               running = DemoRawKey( &DemoMsg );\n"
    "               break;\n"
    "\n"
    "            case IDCMP_NEWSIZE:\n"
    "               running = DemoNewSize();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_REFRESHWINDOW:\n"
    "               GT_BeginRefresh( DemoWnd );\n"
    "\n"
    "                  BBoxRender();\n"
    "                  IntuiTextRender();\n"
    "\n"
    "               GT_EndRefresh( DemoWnd, TRUE );\n"
    "\n"
    "               break;\n"
    "\n"
    "            case IDCMP_MOUSEBUTTONS:\n"
    "               running = DemoMouseButtons();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_MOUSEMOVE:\n"
    "               running = DemoMouseMove();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_REQSET:\n"
    "               running = DemoReqSet();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_REQCLEAR:\n"
    "               running = DemoReqClear();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_NEWPREFS:\n"
    "               running = DemoNewPrefs();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_DISKINSERTED:\n"
    "               running = DemoDiskInserted();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_DISKREMOVED:\n"
    "               running = DemoDiskRemoved();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_ACTIVEWINDOW:\n"
    "               running = DemoActiveWindow();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_INACTIVEWINDOW:\n"
    "               running = DemoInActiveWindow();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_DELTAMOVE:\n"
    "               running = DemoDeltaMove();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_INTUITICKS:\n"
    "               running = DemoIntuiTicks();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_IDCMPUPDATE:\n"
    "               running = DemoIDCMPUpdate();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_MENUHELP:\n"
    "               running = DemoMenuHelp();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_CHANGEWINDOW:\n"
    "               running = DemoChangeWindow();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_GADGETHELP:\n"
    "               running = DemoGadgetHelp();\n"
    "               break;\n"
    "\n";

const char *const kRefreshBoxesOnly =
    "            case IDCMP_REFRESHWINDOW:\n"
    "               GT_BeginRefresh( DemoWnd );\n"
    "\n"
    "                  BBoxRender();\n"
    "               GT_EndRefresh( DemoWnd, TRUE );\n"
    "\n"
    "               break;\n"
    "\n";

const char *const kRefreshTextsOnly =
    "            case IDCMP_REFRESHWINDOW:\n"
    "               GT_BeginRefresh( DemoWnd );\n"
    "\n"
    "                  IntuiTextRender();\n"
    "\n"
    "               GT_EndRefresh( DemoWnd, TRUE );\n"
    "\n"
    "               break;\n"
    "\n";

const char *const kRefreshPlain =
    "            case IDCMP_REFRESHWINDOW:\n"
    "               GT_BeginRefresh( DemoWnd );\n"
    "\n"
    "               GT_EndRefresh( DemoWnd, TRUE );\n"
    "\n"
    "               break;\n"
    "\n";

const char *const kIDCMPCodePlain =
    "PRIVATE int HandleDemoIDCMP( void )\n"
    "{\n"
    "   struct IntuiMessage *m;\n"
    "   int                (*func)( void );\n"
    "   BOOL                 running = TRUE;\n"
    "\n"
    "   while (running == TRUE)\n"
    "      {\n"
    "      if (!(m = GT_GetIMsg( DemoWnd->UserPort ))) // == NULL\n"
    "         {\n"
    "         (void) Wait( 1L << DemoWnd->UserPort->mp_SigBit );\n"
    "\n"
    "         continue;\n"
    "         }\n"
    "\n"
    "      CopyMem( (char *) m, (char *) &DemoMsg, \n"
    "               (long) sizeof( struct IntuiMessage )\n"
    "             );\n"
    "\n"
    "      GT_ReplyIMsg( m );\n"
    "\n"
    "      switch (DemoMsg.Class)\n"
    "         {\n"
    "            case IDCMP_CLOSEWINDOW:\n"
    "               running = DemoCloseWindow();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_GADGETUP:\n"
    "               func = (int (*)( void )) ((struct Gadget *) DemoMsg.IAddress)->UserData;\n"
    "\n"
    "               if (func) // != NULL\n"
    "                  running = func();\n"
    "\n"
    "               break;\n"
    "\n"
    "            case IDCMP_REFRESHWINDOW:\n"
    "               GT_BeginRefresh( DemoWnd );\n"
    "\n"
    "               GT_EndRefresh( DemoWnd, TRUE );\n"
    "\n"
    "               break;\n"
    "\n"
    "         }\n"
    "      }\n"
    "\n"
    "   return( running );\n"
    "}\n";

const char *const kIDCMPCodeVerify =
    "PRIVATE int HandleDemoIDCMP( void )\n"
    "{\n"
    "   struct IntuiMessage *m;\n"
    "   int                (*func)( void );\n"
    "   BOOL                 running = TRUE;\n"
    "\n"
    "   while (running == TRUE)\n"
    "      {\n"
    "      if (!(m = GT_GetIMsg( DemoWnd->UserPort ))) // == NULL\n"
    "         {\n"
    "         (void) Wait( 1L << DemoWnd->UserPort->mp_SigBit );\n"
    "\n"
    "         continue;\n"
    "         }\n"
    "\n"
    "      CopyMem( (char *) m, (char *) &DemoMsg, \n"
    "               (long) sizeof( struct IntuiMessage )\n"
    "             );\n"
    "\n"
    "      GT_ReplyIMsg( m );\n"
    "\n"
    "      if (HandleDemoVerify() == 0)\n"
    "         {\n"
    "\n"
    "         switch (DemoMsg.Class)\n"
    "            {\n"
    "            case IDCMP_CLOSEWINDOW:\n"
    "               running = DemoCloseWindow();\n"
    "               break;\n"
    "\n"
    "            case IDCMP_REFRESHWINDOW:\n"
    "               GT_BeginRefresh( DemoWnd );\n"
    "\n"
    "                  BBoxRender();\n"
    "               GT_EndRefresh( DemoWnd, TRUE );\n"
    "\n"
    "               break;\n"
    "\n"
    "            }\n"
    "         }\n"
    "      }\n"
    "\n"
    "   return( running );\n"
    "}\n";

const char *const kOpenGUIsPlain =
    "   if (OpenDemoScreen() != RETURN_OK)\n"
    "      {\n"
    "      rval = ERROR_ON_OPENING_SCREEN;\n"
    "\n"
    "      ShutdownProgram();\n"
    "\n"
    "      goto exitSetup;\n"
    "      }\n"
    "\n"
    "   if (OpenDemoWindow() != RETURN_OK)\n"
    "      {\n"
    "      rval = ERROR_ON_OPENING_WINDOW;\n"
    "\n"
    "      ShutdownProgram();\n"
    "\n"
    "      goto exitSetup;\n"
    "      }\n";

const char *const kOpenGUIsTwoLists =
    "   if (OpenDemoScreen() != RETURN_OK)\n"
    "      {\n"
    "      rval = ERROR_ON_OPENING_SCREEN;\n"
    "\n"
    "      ShutdownProgram();\n"
    "\n"
    "      goto exitSetup;\n"
    "      }\n"
    "\n"
    "   if (OpenDemoWindow() != RETURN_OK)\n"
    "      {\n"
    "      rval = ERROR_ON_OPENING_WINDOW;\n"
    "\n"
    "      ShutdownProgram();\n"
    "\n"
    "      goto exitSetup;\n"
    "      }\n"
    "\n"
    "   FilesLV3_lvm = Guarded_AllocLV( LV3_NUM_ELEMENTS, ELEMENT_SIZE );\n"
    "\n"
    "   if ( !FilesLV3_lvm ) // == NULL\n"
    "      {\n"
    "      rval = ERROR_NO_FREE_STORE;\n"
    "\n"
    "      ShutdownProgram();\n"
    "\n"
    "      goto exitSetup;\n"
    "      }\n"
    "   else\n"
    "      {\n"
    "      int k = 0;\n"
    "\n"
    "      SetupList( &FilesLVList, FilesLV3_lvm );\n"
    "\n"
    "      for (k = 0; k < LV3_NUM_ELEMENTS; k++)\n"
    "         {\n"
    "         StringNCopy( &FilesLV3_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],\n"
    "                      LV_3Lbls[ k ], ELEMENT_SIZE\n"
    "                    );\n"
    "         }\n"
    "\n"
    "      ModifyListView( DemoGadgets[ ID_FilesLV ], DemoWnd, &FilesLVList, NULL );\n"
    "      }\n"
    "\n"
    "\n"
    "   More9_lvm = Guarded_AllocLV( LV9_NUM_ELEMENTS, ELEMENT_SIZE );\n"
    "\n"
    "   if ( !More9_lvm ) // == NULL\n"
    "      {\n"
    "      rval = ERROR_NO_FREE_STORE;\n"
    "\n"
    "      ShutdownProgram();\n"
    "\n"
    "      goto exitSetup;\n"
    "      }\n"
    "   else\n"
    "      {\n"
    "      int k = 0;\n"
    "\n"
    "      SetupList( &MoreList, More9_lvm );\n"
    "\n"
    "      for (k = 0; k < LV9_NUM_ELEMENTS; k++)\n"
    "         {\n"
    "         StringNCopy( &More9_lvm->lvm_NodeStrs[ k * ELEMENT_SIZE ],\n"
    "                      LV_9Lbls[ k ], ELEMENT_SIZE\n"
    "                    );\n"
    "         }\n"
    "\n"
    "      ModifyListView( DemoGadgets[ ID_More ], DemoWnd, &MoreList, NULL );\n"
    "      }\n"
    "\n";

const char *const kCloseGUIsPlain =
    "   CloseDemoWindow();\n"
    "\n"
    "   CloseDemoScreen();\n"
    "\n";

const char *const kCloseGUIsTwoLists =
    "   CloseDemoWindow();\n"
    "\n"
    "   CloseDemoScreen();\n"
    "\n"
    "   Guarded_FreeLV( FilesLV3_lvm );\n"
    "   Guarded_FreeLV( More9_lvm );\n";

class EventLoop : public ::testing::Test {
protected:
    char  *buffer = nullptr;
    size_t length = 0;

    void SetUp() override
    {
        std::strcpy(projectName, "Demo");
        gadgetCount = menuCount = bboxCount = itextCount = listviewGCount = 0;
        ngads       = nullptr;
        windowIDCMP = 0;
        oFP         = open_memstream(&buffer, &length);
    }

    void TearDown() override
    {
        fclose(oFP);
        oFP = nullptr;
        std::free(buffer);

        for (int i = 0; i < gadgetCount; i++)
            std::free(ngads[i].ng_UserData);
        std::free(ngads);
        ngads = nullptr;
        gadgetCount = listviewGCount = 0;
    }

    std::string output()
    {
        fflush(oFP);
        return std::string(buffer, length);
    }

    void restart()
    {
        fclose(oFP);
        std::free(buffer);
        buffer = nullptr;
        length = 0;
        oFP    = open_memstream(&buffer, &length);
    }

    void addGadget(uint16_t id, uint16_t kind, const char *source, uint16_t choices)
    {
        ngads = static_cast<GadgetRecord *>(std::realloc(ngads, (gadgetCount + 2) * sizeof(GadgetRecord)));
        std::memset(&ngads[gadgetCount], 0, 2 * sizeof(GadgetRecord));
        GadgetRecord &g = ngads[gadgetCount++];
        g.ng_GadgetID = id;
        g.kind        = kind;
        g.numChoices  = choices;
        g.ng_UserData = source ? strdup(source) : nullptr;
        if (kind == LISTVIEW_KIND)
            listviewGCount++;
    }
};

TEST_F(EventLoop, VerifyHandlersOnlyForAVerifyClass)
{
    struct Case { uint32_t mask, rest; bool written; };
    const Case cases[] = {
        { 0x00000240, 0x00000240, false },
        { 0x00000000, 0x00000000, false },
        { 0x00000001, 0x00000000, true  },   // IDCMP_SIZEVERIFY alone writes all three
        { 0x00000800, 0x00000000, true  },
        { 0x00002A04, 0x00000204, true  },
        { 0xFFFFFFFF, 0xFFFFD7FE, true  },
    };

    for (const Case &c : cases) {
        restart();

        EXPECT_EQ(genVerifyHandler(c.mask), c.rest) << std::hex << c.mask;
        EXPECT_EQ(output(), c.written ? kVerify : "") << std::hex << c.mask;
    }
}

TEST_F(EventLoop, StubsForEveryNamedClassInTableOrder)
{
    windowIDCMP = 0x07FFFFFF;

    outputIDCMPHandlers();

    EXPECT_EQ(output(), kAllHandlers);
}

TEST_F(EventLoop, GadgetAndRefreshClassesHaveNoStubs)
{
    windowIDCMP = 0x00000164;   // GADGETDOWN, GADGETUP, MENUPICK, REFRESHWINDOW

    outputIDCMPHandlers();

    EXPECT_EQ(output(), "");
}

TEST_F(EventLoop, CasesForEveryClassInTableOrder)
{
    bboxCount  = 2;
    itextCount = 1;

    outputTheIDCMPs(0x07FFFFFF);

    EXPECT_EQ(output(), kAllCases);
}

TEST_F(EventLoop, RefreshCaseRedrawsWhatTheWindowHas)
{
    struct Case { int32_t boxes, texts; const char *expected; };
    const Case cases[] = {
        { 1, 0, kRefreshBoxesOnly },
        { 0, 3, kRefreshTextsOnly },
        { 0, 0, kRefreshPlain },
    };

    for (const Case &c : cases) {
        restart();
        bboxCount  = c.boxes;
        itextCount = c.texts;

        outputTheIDCMPs(0x00000004);

        EXPECT_EQ(output(), c.expected) << c.boxes << " " << c.texts;
    }
}

TEST_F(EventLoop, VerifyAndUnknownClassesHaveNoCase)
{
    outputTheIDCMPs(0x08022801);   // an unknown bit, WBENCHMESSAGE and the verify set

    EXPECT_EQ(output(), "");
}

TEST_F(EventLoop, MessageLoopWithoutVerifyClasses)
{
    windowIDCMP = 0x00000244;

    outputIDCMPCode();

    EXPECT_EQ(output(), kIDCMPCodePlain);
}

TEST_F(EventLoop, MessageLoopPassesVerifyMessagesToTheVerifyHandlerFirst)
{
    windowIDCMP = 0x00002A04;
    bboxCount   = 1;

    outputIDCMPCode();

    EXPECT_EQ(output(), kIDCMPCodeVerify);
}

TEST_F(EventLoop, StartUpOpensScreenAndWindow)
{
    addGadget(0, 1, "Ok", 0);

    outputOpenGUIs();

    EXPECT_EQ(output(), kOpenGUIsPlain);
}

// Each list view with choices gets its list in gadget order; one without choices gets none.
// A second list view of the same label and ID has the first one's list memory, which is
// allocated and freed once.
TEST_F(EventLoop, StartUpFillsEachListViewWithChoices)
{
    addGadget(3, LISTVIEW_KIND, "FilesLV", 3);
    addGadget(5, LISTVIEW_KIND, "EmptyLV", 0);
    addGadget(6, 1, "Ok", 0);
    addGadget(9, LISTVIEW_KIND, "More-LV", 2);
    addGadget(3, LISTVIEW_KIND, "FilesLV", 1);

    outputOpenGUIs();

    EXPECT_EQ(output(), kOpenGUIsTwoLists);
}

TEST_F(EventLoop, ShutDownFreesListsAfterWindowAndScreen)
{
    outputCloseGUIs();
    EXPECT_EQ(output(), kCloseGUIsPlain);

    restart();
    addGadget(3, LISTVIEW_KIND, "FilesLV", 3);
    addGadget(5, LISTVIEW_KIND, "EmptyLV", 0);
    addGadget(9, LISTVIEW_KIND, "More-LV", 2);
    addGadget(3, LISTVIEW_KIND, "FilesLV", 1);

    outputCloseGUIs();
    EXPECT_EQ(output(), kCloseGUIsTwoLists);
}

// The list-view blocks follow the count of list-view gadgets, not the gadget table alone.
TEST_F(EventLoop, NoListViewCountNoListBlocks)
{
    addGadget(3, LISTVIEW_KIND, "FilesLV", 3);
    listviewGCount = 0;

    outputOpenGUIs();
    outputCloseGUIs();

    EXPECT_EQ(output(), std::string(kOpenGUIsPlain) + kCloseGUIsPlain);
}

} // namespace
