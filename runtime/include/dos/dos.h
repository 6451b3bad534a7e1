/* Stand-in for the compile check: program return codes and the error code the generated
 * start-up uses when a list view's memory cannot be had. */
#ifndef DOS_DOS_H
#define DOS_DOS_H

#define RETURN_OK            0

#define ERROR_NO_FREE_STORE 103

#endif
