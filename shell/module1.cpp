/*
 * Creates the shared record on first use and returns that same object.
 */
#include "shell/module1.h"

Module1& module1()
{
    static Module1 state;
    return state;
}
