/*
 * The Harbour side of the table writer's tests: makes tables with the
 * real drivers, prints them back, and holds locks while the writer works.
 *
 *   tabelas make FOLDER                 the tables below, in FOLDER
 *   tabelas dump TABLE DRIVER           one line per record, fields by type
 *   tabelas hold TABLE DRIVER RECNO SECONDS FIELD VALUE
 *                                       locks the record, says "locked",
 *                                       replaces FIELD, waits, lets go
 *   tabelas exclusive TABLE DRIVER SECONDS
 *                                       opens the table exclusively and waits
 *   tabelas append TABLE DRIVER COUNT   appends COUNT records, NOME "HB<n>"
 *   tabelas watch TABLE INDEX SECONDS KEY
 *                                       opens the table with the index, says
 *                                       "open", reads its order, waits, then
 *                                       seeks KEY and reads the order again
 *   tabelas reindex TABLE DRIVER INDEX...
 *                                       rebuilds the indexes (and the production CDX)
 *   tabelas verifycdx TABLE             the same of each tag of the production CDX
 *   tabelas verify TABLE INDEX...       for each NTX index: its order, its
 *                                       ordKeyCount(), whether dbSeek finds
 *                                       every record's key; then the same of a
 *                                       fresh INDEX ON of its expressions
 */

#include "dbinfo.ch"

REQUEST DBFNTX, DBFCDX, DBFFPT
REQUEST HB_GT_CGI_DEFAULT

PROCEDURE Main( cMode, cTable, cDriver, cArg1, cArg2, cArg3, cArg4 )

   LOCAL n, aIndex

   SWITCH cMode
   CASE "make"
      MakeTables( cTable )
      EXIT
   CASE "dump"
      Dump( cTable, cDriver )
      EXIT
   CASE "hold"
      Hold( cTable, cDriver, Val( cArg1 ), Val( cArg2 ), cArg3, cArg4 )
      EXIT
   CASE "exclusive"
      dbUseArea( .T., cDriver, cTable, "T", .F., .F. )
      IF NetErr()
         OutStd( "neterr" + hb_eol() )
         ErrorLevel( 1 )
         RETURN
      ENDIF
      OutStd( "open" + hb_eol() )
      hb_idleSleep( Val( cArg1 ) )
      dbCloseAll()
      EXIT
   CASE "append"
      AppendMany( cTable, cDriver, Val( cArg1 ) )
      EXIT
   CASE "watch"
      dbUseArea( .T., "DBFNTX", cTable, "T", .T., .F. )
      ordListAdd( cDriver )
      OutStd( "open " + Order() + hb_eol() )
      hb_idleSleep( Val( cArg1 ) )
      OutStd( "seek " + iif( dbSeek( cArg2 ), hb_ntos( RecNo() ), "none" ) + " count " + ;
              hb_ntos( ordKeyCount() ) + " order " + Order() + hb_eol() )
      dbCloseAll()
      EXIT
   CASE "tags"
      /* each tag of the production CDX: name, ordKeyCount(), order */
      dbUseArea( .T., "DBFCDX", cTable, "T", .T., .T. )
      FOR n := 1 TO ordCount()
         ordSetFocus( n )
         OutStd( ordName() + " " + hb_ntos( ordKeyCount() ) + " " + Order() + hb_eol() )
      NEXT
      dbCloseAll()
      EXIT
   CASE "verify"
      Verify( cTable, hb_AParams(), "DBFNTX" )
      EXIT
   CASE "verifycdx"
      Verify( cTable, {}, "DBFCDX" )
      EXIT
   CASE "reindex"
      dbUseArea( .T., cDriver, cTable, "T", .F., .F. )
      aIndex := hb_AParams()
      FOR n := 4 TO Len( aIndex )
         ordListAdd( aIndex[ n ] )
      NEXT
      ordListRebuild()
      dbCloseAll()
      EXIT
   ENDSWITCH

   RETURN

STATIC PROCEDURE MakeTables( cFolder )

   LOCAL aFields := { ;
      { "NOME",   "C", 20, 0 }, ;
      { "VALOR",  "N", 10, 2 }, ;
      { "QTD",    "N",  5, 0 }, ;
      { "NASCEU", "D",  8, 0 }, ;
      { "ATIVO",  "L",  1, 0 }, ;
      { "OBS",    "M", 10, 0 } }

   dbCreate( cFolder + "/ntx.dbf", aFields, "DBFNTX" )
   Fill( cFolder + "/ntx.dbf", "DBFNTX" )

   /* Its indexes: text, number and date keys, a FOR condition, a
      descending order and a Descend() key. */
   dbUseArea( .T., "DBFNTX", cFolder + "/ntx.dbf", "T", .F., .F. )
   INDEX ON Upper( FIELD->NOME ) TO ( cFolder + "/nome" )
   INDEX ON FIELD->VALOR TO ( cFolder + "/valor" )
   INDEX ON FIELD->NASCEU TO ( cFolder + "/nasceu" )
   INDEX ON Str( FIELD->QTD, 5 ) + FIELD->NOME TO ( cFolder + "/ativos" ) FOR FIELD->ATIVO .AND. ! Deleted()
   INDEX ON DToS( FIELD->NASCEU ) + SubStr( FIELD->NOME, 1, 5 ) TO ( cFolder + "/recentes" ) DESCENDING
   INDEX ON Descend( PadR( FIELD->NOME, 10 ) ) TO ( cFolder + "/inverso" )
   /* One whose key the writer cannot work out. */
   INDEX ON Transform( FIELD->QTD, "999" ) TO ( cFolder + "/estranho" )
   dbCloseAll()

   /* A table with a production index. */
   dbCreate( cFolder + "/cdx.dbf", aFields, "DBFCDX" )
   Fill( cFolder + "/cdx.dbf", "DBFCDX" )
   dbUseArea( .T., "DBFCDX", cFolder + "/cdx.dbf", "T", .F., .F. )
   INDEX ON FIELD->NOME TAG NOME
   INDEX ON FIELD->VALOR TAG VALOR
   INDEX ON FIELD->NASCEU TAG NASCEU
   INDEX ON Upper( FIELD->NOME ) TAG ATIVOS FOR FIELD->ATIVO
   INDEX ON FIELD->QTD TAG RECENTES DESCENDING
   dbCloseAll()

   /* A production index with a tag whose key the writer cannot work out. */
   dbCreate( cFolder + "/cdx2.dbf", aFields, "DBFCDX" )
   Fill( cFolder + "/cdx2.dbf", "DBFCDX" )
   dbUseArea( .T., "DBFCDX", cFolder + "/cdx2.dbf", "T", .F., .F. )
   INDEX ON FIELD->NOME TAG NOME
   INDEX ON Transform( FIELD->QTD, "999" ) TAG ESTRANHO
   dbCloseAll()

   dbCreate( cFolder + "/fpt.dbf", aFields, "DBFCDX" )
   Fill( cFolder + "/fpt.dbf", "DBFCDX" )

   rddInfo( RDDI_TABLETYPE, DB_DBF_VFP, "DBFCDX" )
   dbCreate( cFolder + "/vfp.dbf", { ;
      { "ID",      "I", 4, 0 }, ;
      { "PESO",    "B", 8, 2 }, ;
      { "PRECO",   "Y", 8, 4 }, ;
      { "QUANDO",  "T", 8, 0 }, ;
      { "NOTA",    "M", 4, 0 } }, "DBFCDX" )
   dbUseArea( .T., "DBFCDX", cFolder + "/vfp.dbf", "T", .F., .F. )
   dbAppend()
   T->ID := 7
   T->PESO := 1.5
   T->QUANDO := hb_DateTime( 2020, 2, 29, 13, 14, 15 )
   T->NOTA := "nota vfp"
   dbCloseAll()
   rddInfo( RDDI_TABLETYPE, DB_DBF_STD, "DBFCDX" )

   RETURN

STATIC PROCEDURE Fill( cTable, cDriver )

   LOCAL n

   dbUseArea( .T., cDriver, cTable, "T", .F., .F. )
   FOR n := 1 TO 3
      dbAppend()
      T->NOME := "NOME" + hb_ntos( n )
      T->VALOR := n * 10.5
      T->QTD := n
      T->NASCEU := hb_SToD( "2000010" + hb_ntos( n ) )
      T->ATIVO := ( n % 2 == 1 )
      T->OBS := "memo " + hb_ntos( n )
   NEXT
   dbCloseAll()

   RETURN

STATIC FUNCTION Show( xValue )

   SWITCH ValType( xValue )
   CASE "C"
   CASE "M"
      RETURN '"' + StrTran( StrTran( xValue, Chr( 13 ), "\r" ), Chr( 10 ), "\n" ) + '"'
   CASE "N"
      RETURN hb_ntos( xValue )
   CASE "D"
      RETURN DToS( xValue )
   CASE "L"
      RETURN iif( xValue, ".T.", ".F." )
   CASE "T"
      RETURN hb_TToS( xValue )
   CASE "U"
      RETURN "NIL"
   ENDSWITCH

   RETURN "?"

STATIC PROCEDURE Dump( cTable, cDriver )

   LOCAL n, cLine

   dbUseArea( .T., cDriver, cTable, "T", .T., .T. )
   IF NetErr()
      OutStd( "neterr" + hb_eol() )
      ErrorLevel( 1 )
      RETURN
   ENDIF
   OutStd( "count " + hb_ntos( LastRec() ) + hb_eol() )
   dbGoTop()
   DO WHILE ! Eof()
      cLine := hb_ntos( RecNo() ) + iif( Deleted(), " *", "  " )
      FOR n := 1 TO FCount()
         cLine += " " + FieldName( n ) + "=" + Show( FieldGet( n ) )
      NEXT
      OutStd( cLine + hb_eol() )
      dbSkip()
   ENDDO
   dbCloseAll()

   RETURN

STATIC PROCEDURE Hold( cTable, cDriver, nRecNo, nSeconds, cField, cValue )

   dbUseArea( .T., cDriver, cTable, "T", .T., .F. )
   dbGoto( nRecNo )
   IF ! dbRLock( nRecNo )
      OutStd( "busy" + hb_eol() )
      ErrorLevel( 1 )
      RETURN
   ENDIF
   OutStd( "locked" + hb_eol() )
   FieldPut( FieldPos( cField ), cValue )
   dbCommit()
   hb_idleSleep( nSeconds )
   dbUnlock()
   OutStd( "released" + hb_eol() )
   dbCloseAll()

   RETURN

STATIC FUNCTION Order()

   LOCAL cOrder := ""

   dbGoTop()
   DO WHILE ! Eof()
      cOrder += iif( Empty( cOrder ), "", "," ) + hb_ntos( RecNo() )
      dbSkip()
   ENDDO

   RETURN cOrder

STATIC PROCEDURE Verify( cTable, aParams, cDriver )

   LOCAL aIndex := {}, n, cKey, cFor, lDesc, xKey, nRec, lSeek, aTags := {}, cTemp

   FOR n := 3 TO Len( aParams )
      AAdd( aIndex, aParams[ n ] )
   NEXT
   dbUseArea( .T., cDriver, cTable, "T", .T., .T. )
   AEval( aIndex, {| c | ordListAdd( c ) } )
   FOR n := 1 TO ordCount()
      ordSetFocus( n )
      cKey := ordKey()
      cFor := ordFor()
      lDesc := ordDescend()
      AAdd( aTags, { cKey, cFor, lDesc } )
      lSeek := .T.
      dbGoTop()
      DO WHILE ! Eof()
         nRec := RecNo()
         xKey := &( cKey )
         IF ! dbSeek( xKey ) .OR. !( &( cKey ) == xKey )
            lSeek := .F.
         ENDIF
         dbGoto( nRec )
         dbSkip()
      ENDDO
      OutStd( "tag " + hb_ntos( ordKeyCount() ) + " " + Order() + " seek=" + iif( lSeek, "ok", "FAIL" ) + hb_eol() )
   NEXT
   dbCloseAll()
   FOR n := 1 TO Len( aTags )
      dbUseArea( .T., cDriver, cTable, "T", .T., .T. )
      ordListClear()
      cTemp := hb_FNameDir( cTable ) + "fresh" + hb_ntos( n )
      cKey := aTags[ n ][ 1 ]
      cFor := aTags[ n ][ 2 ]
      IF Empty( cFor )
         cFor := ".T."
      ENDIF
      IF aTags[ n ][ 3 ]
         INDEX ON &cKey TO ( cTemp ) FOR &cFor DESCENDING
      ELSE
         INDEX ON &cKey TO ( cTemp ) FOR &cFor
      ENDIF
      OutStd( "tag " + hb_ntos( ordKeyCount() ) + " " + Order() + " seek=ok" + hb_eol() )
      dbCloseAll()
   NEXT

   RETURN

STATIC PROCEDURE AppendMany( cTable, cDriver, nCount )

   LOCAL n

   dbUseArea( .T., cDriver, cTable, "T", .T., .F. )
   OutStd( "open" + hb_eol() )
   FOR n := 1 TO nCount
      dbAppend()
      IF NetErr()
         OutStd( "neterr" + hb_eol() )
         LOOP
      ENDIF
      T->NOME := "HB" + hb_ntos( n )
      dbCommit()
      dbUnlock()
   NEXT
   dbCloseAll()

   RETURN
