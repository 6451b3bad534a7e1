// gleanor: GadToolsBox .gui file to GUI description (.ini) scanner.
#include <cerrno>
#include <cstdio>
#include <new>

#include "ExitCodes.h"
#include "Gleanor.h"
#include "OutputFile.h"

int main(int argc, char **argv)
{
    // Running out of memory anywhere ends the run with its own status; unwinding to here has
    // removed the run's temporary files already, and nothing replaced an earlier output.
    try {
        const int status = gleanor::GleanorMain(argc, argv);
        // A system call that failed for want of memory (ENOMEM) is running out of memory too.
        return status == ENOMEM ? exitcode::NO_MEMORY : status;
    } catch (const std::bad_alloc &) {
        output::DiscardAll();
        std::fputs("gleanor: out of memory; nothing was written\n", stderr);
        return exitcode::NO_MEMORY;
    }
}
