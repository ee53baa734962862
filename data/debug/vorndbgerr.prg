/*
 * Compiled with line information (-b), unlike the rest of the front end:
 * the error block calls this function, and the engine, told to stop at the
 * next line it sees, stops here with the program's whole call stack.
 */

FUNCTION __vornDbgErrorStop()

   __dbgInvokeDebug( .T. )

   RETURN NIL
