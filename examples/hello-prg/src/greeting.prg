/*
 * greeting.prg: the text the example prints.
 */

FUNCTION Greeting( cName )
   RETURN "Hello from " + AllTrim( cName )
