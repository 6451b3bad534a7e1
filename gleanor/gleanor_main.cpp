// gleanor: GadToolsBox .gui file to GUI description (.ini) scanner.
#include "Gleanor.h"

int main(int argc, char **argv)
{
    return gleanor::GleanorMain(argc, argv);
}
