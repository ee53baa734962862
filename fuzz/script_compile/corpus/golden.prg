// A small build script: every kind of instruction the compiler writes.
MEMVAR cFile

FUNCTION Prepare( cName )
   PRIVATE aList := { 1, -2, 300, 70000, 1.25 }, i
   IF cName == NIL .OR. Empty( cName )
      RETURN .F.
   ENDIF
   FOR i := 1 TO 3
      aList[ i ] += i
   NEXT
   ? "file:", cFile, @cName
RETURN IIF( i > 2, .T., .F. )

PROCEDURE Build
   DO WHILE !Ready()
   ENDDO
RETURN
