/* Stand-in for the compile check: object classes and objects (the image of image buttons). */
#ifndef INTUITION_CLASSES_H
#define INTUITION_CLASSES_H

#include <exec/types.h>

typedef struct IClass Class;
typedef ULONG         Object;

#endif
