/* boopsi.c - the image of the file-chooser buttons of generated programs.
 *
 * A program generated with the image option turns each GENERIC_KIND gadget into an image
 * button showing one object of the class initGet() makes:
 *
 *    getClass = initGet();
 *    getImage = NewObject( getClass, NULL, GT_VisualInfo, VisualInfo, TAG_DONE );
 *    ...
 *    DisposeObject( getImage );
 *    FreeClass( getClass );
 *
 * The class is private (no public name), a subclass of "imageclass"; the program owns it and
 * frees it. The object draws a raised box with a drawer outline in it, recessed and filled
 * when the button is selected, in the pens of the screen's DrawInfo. One object serves every
 * button of a window, so it cannot know a gadget's size: without IA_Width and IA_Height it
 * takes the size of the file-chooser button of the GUI editor, 20 x 14, not imageclass's.
 *
 * Plain C89 and the AmigaOS API (exec, intuition, graphics). The dispatcher takes its
 * arguments in registers A0 (class), A2 (object), A1 (message): with AROS's call macros on
 * AROS headers, otherwise through amiga.lib's HookEntry.
 */

#include <exec/types.h>
#include <intuition/intuition.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <intuition/imageclass.h>
#include <intuition/screens.h>
#include <graphics/rastport.h>
#include <utility/hooks.h>
#include <utility/tagitem.h>

#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/graphics.h>

#ifdef __AROS__
#  include <aros/asmcall.h>
#else
#  include <clib/alib_protos.h>
#  define IPTR ULONG   /* a method's result, as wide as a pointer */
#endif

#define GET_DEFAULT_WIDTH  20
#define GET_DEFAULT_HEIGHT 14

Class *initGet( void );

#ifdef __AROS__
/* DoSuperMethodA() lives in amiga.lib, which AROS programs need not link. */
static IPTR superMethod( Class *cl, Object *o, Msg msg )
{
   Class *super = cl->cl_Super;

   return( AROS_UFC3( IPTR, super->cl_Dispatcher.h_Entry,
                      AROS_UFCA( struct Hook *, &super->cl_Dispatcher, A0 ),
                      AROS_UFCA( Object *,      o,                     A2 ),
                      AROS_UFCA( Msg,           msg,                   A1 ) ) );
}
#else
#  define superMethod( cl, o, msg ) DoSuperMethodA( (cl), (o), (msg) )
#endif

/* Whether the tag list names tag; TAG_IGNORE, TAG_SKIP and TAG_MORE followed as the utility
 * library does, which is not opened here. */
static int hasTag( struct TagItem *tags, Tag tag )
{
   while (tags)
      {
      switch (tags->ti_Tag)
         {
         case TAG_DONE:
            return( 0 );

         case TAG_MORE:
            tags = (struct TagItem *) tags->ti_Data;
            continue;

         case TAG_SKIP:
            tags += tags->ti_Data + 1;
            continue;

         default:
            if (tags->ti_Tag == tag)
               return( 1 );
            break;
         }

      tags++;
      }

   return( 0 );
}

static UWORD penOf( struct DrawInfo *dri, int pen, UWORD fallback )
{
   if (dri && pen < (int) dri->dri_NumPens)
      return( dri->dri_Pens[ pen ] );

   return( fallback );
}

static void line( struct RastPort *rp, int x0, int y0, int x1, int y1 )
{
   Move( rp, x0, y0 );
   Draw( rp, x1, y1 );
}

/* The box left/top, width x height; a box too small for the drawer gets only its frame. */
static void drawGet( struct RastPort *rp, struct DrawInfo *dri, int left, int top,
                     int width, int height, ULONG state )
{
   int   selected = (state == IDS_SELECTED || state == IDS_INACTIVESELECTED);
   UWORD shine    = penOf( dri, SHINEPEN,      2 );
   UWORD shadow   = penOf( dri, SHADOWPEN,     1 );
   UWORD back     = selected ? penOf( dri, FILLPEN, 3 ) : penOf( dri, BACKGROUNDPEN, 0 );
   UWORD ink      = selected ? penOf( dri, FILLTEXTPEN, 2 ) : penOf( dri, TEXTPEN, 1 );
   int   right    = left + width  - 1;
   int   bottom   = top  + height - 1;
   int   x0, x1, y0, y1, tab;

   if (width < 2 || height < 2)
      return;

   SetDrMd( rp, JAM1 );

   SetAPen( rp, back );
   RectFill( rp, left, top, right, bottom );

   /* Raised when normal, recessed when selected; the upright edges two pixels wide. */
   SetAPen( rp, selected ? shadow : shine );
   line( rp, left, top, right - 1, top );
   line( rp, left, top, left, bottom );
   line( rp, left + 1, top + 1, left + 1, bottom - 1 );

   SetAPen( rp, selected ? shine : shadow );
   line( rp, left + 1, bottom, right, bottom );
   line( rp, right, top, right, bottom );
   line( rp, right - 1, top + 1, right - 1, bottom );

   /* The drawer: a folder outline with its tab at the top left. */
   x0 = left + 4;
   x1 = right - 4;
   y0 = top + 3;
   y1 = bottom - 3;

   if (x1 - x0 < 6 || y1 - y0 < 4)
      return;

   tab = x0 + (x1 - x0) / 3;

   SetAPen( rp, ink );
   line( rp, x0, y0, tab, y0 );             /* the tab */
   line( rp, tab, y0, tab + 1, y0 + 1 );
   line( rp, tab + 1, y0 + 1, x1, y0 + 1 );
   line( rp, x0, y0, x0, y1 );              /* the body */
   line( rp, x0, y1, x1, y1 );
   line( rp, x1, y0 + 1, x1, y1 );
   line( rp, x0, y0 + 2, tab, y0 + 2 );     /* the opening under the tab */

   return;
}

#ifdef __AROS__
static AROS_UFH3( IPTR, dispatchGet,
                  AROS_UFHA( Class *,  cl,  A0 ),
                  AROS_UFHA( Object *, o,   A2 ),
                  AROS_UFHA( Msg,      msg, A1 ) )
{
   AROS_USERFUNC_INIT
#else
static IPTR dispatchGet( Class *cl, Object *o, Msg msg )
{
#endif
   struct Image   *im;
   struct impDraw *draw;
   IPTR            result = 0;

   switch (msg->MethodID)
      {
      case OM_NEW:
         result = superMethod( cl, o, msg );

         if (result) /* != 0 */
            {
            im = (struct Image *) result;

            /* imageclass has sizes of its own (80 x 40 on AROS), far too big for a button. */
            if (!hasTag( ((struct opSet *) msg)->ops_AttrList, IA_Width ))
               im->Width = GET_DEFAULT_WIDTH;

            if (!hasTag( ((struct opSet *) msg)->ops_AttrList, IA_Height ))
               im->Height = GET_DEFAULT_HEIGHT;
            }

         break;

      case IM_DRAW:
      case IM_DRAWFRAME:
         im   = (struct Image *) o;
         draw = (struct impDraw *) msg;

         drawGet( draw->imp_RPort, draw->imp_DrInfo,
                  im->LeftEdge + draw->imp_Offset.X, im->TopEdge + draw->imp_Offset.Y,
                  msg->MethodID == IM_DRAWFRAME ? draw->imp_Dimensions.Width  : im->Width,
                  msg->MethodID == IM_DRAWFRAME ? draw->imp_Dimensions.Height : im->Height,
                  draw->imp_State );
         break;

      default:
         result = superMethod( cl, o, msg );
         break;
      }

   return( result );
#ifdef __AROS__
   AROS_USERFUNC_EXIT
#endif
}

/* The class, or NULL when Intuition cannot make it; the caller frees it with FreeClass(). */
Class *initGet( void )
{
   Class *cl;

   if (!(cl = MakeClass( NULL, (UBYTE *) "imageclass", NULL, 0, 0 ))) /* == NULL */
      return( NULL );

#ifdef __AROS__
   cl->cl_Dispatcher.h_Entry    = (HOOKFUNC) dispatchGet;
#else
   cl->cl_Dispatcher.h_Entry    = (HOOKFUNC) HookEntry;
   cl->cl_Dispatcher.h_SubEntry = (HOOKFUNC) dispatchGet;
#endif

   return( cl );
}
