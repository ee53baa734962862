/*
 * hello.prg: the starting procedure of the example. Greeting() lives in
 * greeting.prg, compiled and linked as a module of its own.
 */

PROCEDURE Main( cName )

   IF Empty( cName )
      cName := "Vorn Studio"
   ENDIF
   ? Greeting( cName )

   RETURN
