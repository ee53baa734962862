// Prints, for each expression of a list (one a line) and each record of a
// table, what the expression gives as a macro-compiled block: its kind and
// its bytes in hex (numbers as Str() writes them, dates as DToS(), logicals
// as T or F), one line per record, a blank line after each expression.
// The blocks are compiled at run time: the functions they call are linked in here.
REQUEST Upper, Lower, Str, StrZero, DToS, SubStr, Left, Right, PadR, PadL
REQUEST Trim, RTrim, AllTrim, LTrim, Descend, Val, Deleted, RecNo

PROCEDURE Main( cTable, cList )
   LOCAL aLines := hb_ATokens( StrTran( hb_MemoRead( cList ), Chr( 13 ), "" ), Chr( 10 ) )
   LOCAL cLine, bKey, xValue

   SET DELETED OFF
   USE ( cTable ) SHARED READONLY
   FOR EACH cLine IN aLines
      IF Empty( cLine )
         LOOP
      ENDIF
      bKey := &( "{|| " + cLine + " }" )
      dbGoTop()
      DO WHILE ! Eof()
         xValue := Eval( bKey )
         SWITCH ValType( xValue )
         CASE "C"
            OutStd( "C:" + hb_StrToHex( xValue ) + hb_eol() )
            EXIT
         CASE "N"
            OutStd( "N:" + hb_StrToHex( Str( xValue ) ) + hb_eol() )
            EXIT
         CASE "D"
            OutStd( "D:" + hb_StrToHex( DToS( xValue ) ) + hb_eol() )
            EXIT
         CASE "L"
            OutStd( "L:" + iif( xValue, "T", "F" ) + hb_eol() )
            EXIT
         OTHERWISE
            OutStd( "?" + hb_eol() )
         ENDSWITCH
         dbSkip()
      ENDDO
      OutStd( hb_eol() )
   NEXT
   dbCloseArea()
   RETURN
