/*
** $VER: Demo.c 2.5 (Mar-16-2004)
**
** project.c, generated from the project project.
** Author: Jane Doe
*/

#include "CPGM:GlobalObjects/Corvane.h"
#include "projectLocale.h"

#define CATALOGNAME "project.catalog"
#define FONTNAME    "Times New Roman"   /* Times_New_Roman */
#define FONTSIZE    15

#ifdef USE_ACTIVE_SCREEN
#endif
/* USE_TOOLTYPES USE_BOOPSI_IMAGE USE_ASL_REQ */

int main( void )
{
   SetNotifyWindow( DemoWnd );

   (void) HandleDemoIDCMP();

   return( 0 );
}
/* $Unknown, $$, 100$ and a last line without newline */