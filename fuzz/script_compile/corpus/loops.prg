#define SQR( x ) ( ( x ) * ( x ) )
FUNCTION Main( n )
   PRIVATE i, a := { 1, { 2, 3 } }, s := ''
   FOR i := 1 TO 5 STEP 2
      s += [x] + i
      a[2][1] += SQR( i )
   NEXT
   DO WHILE i > 0
      i--
      IF i == 2 ; LOOP ; ENDIF
      DO CASE
      CASE i % 2 = 0
         ? 'even', i
      OTHERWISE
         ?? IIF( i > 1 .AND. !.F., 'odd', "one" )
      ENDCASE
   ENDDO
RETURN Other( @s, , 3 ) + M->n
FUNCTION Other
   PARAMETERS p, q, r
RETURN r ^ 2 - 1.5
