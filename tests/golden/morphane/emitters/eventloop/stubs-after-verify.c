// Supplies the window event handlers, whose results become the event loop's running flag: TRUE
// keeps the loop going and FALSE ends it. DemoCloseWindow() closes the window and returns FALSE,
// so the loop stops before it can read the closed window's port. The other handlers return TRUE,
// so their events leave the loop running.
PRIVATE int DemoCloseWindow( void )
{
   CloseDemoWindow();

   return( FALSE );
}

PRIVATE int DemoVanillaKey( int whichKey )
{
   int rval = TRUE;

   // Vanilla keys arrive as characters, so the two cases of a letter need separate labels.
   switch (whichKey)
      {
      case 'q':
      case 'Q':
         break;

      default:
         break;

      }

   return( rval );
}

PRIVATE int DemoRawKey( struct IntuiMessage *m )
{
   int rval = TRUE;

   switch (m->Code)
      {
      // Raw codes name key positions, and a release adds 0x80: pressing Help gives 0x5F and
      // matches, releasing it gives 0xDF and goes to default.
      case HELP: // 0x5F == 95
         break;

      default:
         break;

      }

   return( rval );
}

// The event comes after the resize, so DemoWnd already holds the new size.
PRIVATE int DemoNewSize( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoMouseButtons( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoMouseMove( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoReqSet( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoReqClear( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoNewPrefs( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoDiskInserted( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoDiskRemoved( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoActiveWindow( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoInActiveWindow( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoDeltaMove( void )
{
   int rval = TRUE;

   return( rval );
}

// Ticks arrive about ten times a second while the window is active, so work done here must be
// short.
PRIVATE int DemoIntuiTicks( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoIDCMPUpdate( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoMenuHelp( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoChangeWindow( void )
{
   int rval = TRUE;

   return( rval );
}

PRIVATE int DemoGadgetHelp( void )
{
   int rval = TRUE;

   return( rval );
}

