/*
 * Samples.prg: how the editor shows a source with the colours chosen.
 */
#include "inkey.ch"
#define K_LIMIT 10

STATIC nCalls := 0

FUNCTION Main( cName )
   LOCAL nCount := 0, aList := { 1, 2, 3 }, bSum := {| x | x + 1 }

   // a line comment
   IF Empty( cName )
      cName := "Vorn Studio"
   ENDIF
   FOR nCount := 1 TO K_LIMIT
      QOut( Str( nCount ) + " " + cName )
   NEXT
   nCalls++
   RETURN .T.

PROCEDURE Show( xValue )
   ? ValType( xValue ), 'done', 3.14, 0x1F
   RETURN
