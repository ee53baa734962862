/*
 * The debugger front end a debug build links into the program, beside
 * Harbour's debugger engine (hbdebug). The engine calls __dbgEntry() at
 * breakpoints and steps; this front end then tells the IDE where the program
 * stopped and serves its requests over the Unix-domain socket named by
 * VORN_DEBUG_SOCKET (a Windows program: over TCP to 127.0.0.1, the port in
 * VORN_DEBUG_PORT), one JSON object per line both ways (docs/debugger.md).
 * Without either variable the engine is never hooked in and the program
 * runs as if no debugger were linked.
 */

#include "dbinfo.ch"
#include "hbdebug.ch"
#include "hbmemvar.ch"
#include "set.ch"

#define BP_MODULE   1
#define BP_LINE     2
#define BP_COND     3
#define BP_HITS     4
#define BP_COUNT    5

/* What one reply may carry. The IDE drops a line over 64 MiB, and a byte
   of a string can take six on the channel (\u00XX): a value shows the first
   VALUE_SHOWN bytes of a string unless a request asks for more (at most
   VALUE_WHOLE), a list shows LIST_PAGE elements at a time and LIST_BUDGET
   bytes of values in all (the later ones VALUE_FLOOR each), and a hash's
   key names an element with its first NAME_SHOWN bytes. */
#define MAX_AREAS      1024
#define VALUE_SHOWN    65536
#define VALUE_WHOLE    8388608
#define VALUE_FLOOR    64
#define LIST_PAGE      1000
#define LIST_BUDGET    4194304
#define NAME_SHOWN     256

/* How long (ms) an expression may run in the program: a breakpoint's
   condition, and one the IDE asks for (below the IDE's own wait of 10 s). */
#define COND_BOUND     2000
#define EVAL_BOUND     5000

THREAD STATIC t_pInfo
THREAD STATIC t_aStack := {}
THREAD STATIC t_aModules := {}
THREAD STATIC t_aBreaks := {}
THREAD STATIC t_aRefs := {}
THREAD STATIC t_cLast := "entry"
THREAD STATIC t_nSkipFrames := 0
THREAD STATIC t_oError := NIL
THREAD STATIC t_cCursorModule := ""
THREAD STATIC t_nCursorLine := 0
THREAD STATIC t_nStepInLevel := 0
THREAD STATIC t_nMaxLength := VALUE_SHOWN
THREAD STATIC t_nBudget := VALUE_SHOWN

PROCEDURE __dbgEntry( nMode, uParam1, nProcLevel, uParam3, uParam4 )

   SWITCH nMode
   CASE HB_DBG_GETENTRY
      IF ( ! Empty( GetEnv( "VORN_DEBUG_SOCKET" ) ) .OR. ! Empty( GetEnv( "VORN_DEBUG_PORT" ) ) ) .AND. ;
         VornDbg_Connect( GetEnv( "VORN_DEBUG_SOCKET" ), GetEnv( "VORN_DEBUG_PORT" ) )
         __dbgSetEntry()
         /* the engine's entry, seen first by the time bound of expressions */
         VornDbg_HookEntry()
      ELSE
         /* no IDE: an entry that does nothing, or the virtual machine
            would call this procedure at every line */
         VornDbg_Detach()
      ENDIF
      EXIT
   CASE HB_DBG_ACTIVATE
      HB_SYMBOL_UNUSED( nProcLevel )
      VornDbgActivate( uParam1, uParam3, uParam4 )
      EXIT
   ENDSWITCH

   RETURN

/* The program's end as the IDE cannot see it when the program runs in a
   terminal of its own: its exit code, just before the channel closes. */
EXIT PROCEDURE VornDbgExit()

   IF t_pInfo != NIL
      /* the program ends on its own: what follows (files closed, output
         flushed) must not be cut short when the IDE closes the channel */
      VornDbg_Ending()
      VornDbgSend( { "event" => "exited", "code" => ErrorLevel() } )
   ENDIF

   RETURN

STATIC PROCEDURE VornDbgActivate( pInfo, aStack, aModules )

   LOCAL cReason, nBreak, lInvoked, lPause, lStepDone, cText := ""

   t_aStack := aStack
   t_aModules := aModules
   t_aRefs := {}
   t_nSkipFrames := 0
   lInvoked := VornDbg_Invoked()

   IF t_pInfo == NIL
      t_pInfo := pInfo
      VornDbg_Watch( pInfo )
      VornDbgInstallErrorBlock()
      cReason := "entry"
   ELSEIF t_oError != NIL .AND. Len( aStack ) >= 1 .AND. ;
          aStack[ 1 ][ HB_DBG_CS_FUNCTION ] == "__VORNDBGERRORSTOP"
      /* the error block called the helper: show the program's frames only */
      t_nSkipFrames := 1
      cReason := "error"
      cText := VornDbgErrorText( t_oError )
   ELSE
      nBreak := VornDbgFindBreak( aStack[ 1 ][ HB_DBG_CS_MODULE ], aStack[ 1 ][ HB_DBG_CS_LINE ] )
      IF nBreak > 0 .AND. ! VornDbgBreakHolds( t_aBreaks[ nBreak ], @cText )
         nBreak := 0 /* a condition or hit count says no */
      ENDIF
      /* the IDE wrote while the program ran: a pause stops, the rest is
         served on the way */
      lStepDone := VornDbg_StepDone()
      /* a breakpoint's line is shown to this procedure before the line
         hook sees it: a breakpoint that says no must not hide the line
         that ends a step over or out */
      IF ! lStepDone .AND. ( t_cLast == "next" .OR. t_cLast == "stepOut" )
         lStepDone := VornDbg_StepReached( aStack[ 1 ][ HB_DBG_CS_LEVEL ] )
      ENDIF
      lPause := lInvoked .AND. VornDbgServePending()
      /* a look at the channel or a breakpoint that said no cleared what
         the engine was told; what the last command asked for goes on */
      DO CASE
      CASE lPause
         cReason := "pause"
      CASE nBreak > 0
         cReason := "breakpoint"
      CASE lStepDone
         cReason := "step"
      CASE t_cLast == "go" .OR. t_cLast == "next" .OR. t_cLast == "stepOut"
         /* steps over and out run freely until the line hook ends them */
         __dbgSetGo( pInfo )
         RETURN
      CASE t_cLast == "cursor" .AND. ! ( aStack[ 1 ][ HB_DBG_CS_LINE ] == t_nCursorLine .AND. ;
                                         VornDbgBaseName( aStack[ 1 ][ HB_DBG_CS_MODULE ] ) == t_cCursorModule )
         __dbgSetToCursor( pInfo, t_cCursorModule, t_nCursorLine )
         RETURN
      CASE t_cLast == "step" .AND. aStack[ 1 ][ HB_DBG_CS_LEVEL ] > t_nStepInLevel .AND. ;
           VornDbg_IsMethod( __dbgProcLevel() - aStack[ 1 ][ HB_DBG_CS_LEVEL ] )
         /* a step into a method: its first line is the METHOD line, where
            the method takes Self and its parameters are not known yet;
            the step goes on to the method's own first line */
         t_nStepInLevel := aStack[ 1 ][ HB_DBG_CS_LEVEL ]
         RETURN
      OTHERWISE
         cReason := "step"
      ENDCASE
   ENDIF

   VornDbg_StepTo( 0 )
   VornDbgSend( { "event" => "stopped", "reason" => cReason, "text" => cText, ;
                  "frames" => VornDbgFrames() } )
   VornDbgServe()

   RETURN

/* Requests the IDE sent while the program ran. .T. when one asks to pause. */
STATIC FUNCTION VornDbgServePending()

   LOCAL hReq, lPause := .F.

   DO WHILE VornDbg_Pending()
      hReq := VornDbgReceive()
      IF hb_HGetDef( hReq, "command", "" ) == "pause"
         VornDbgReply( hReq, .T., { => } )
         lPause := .T.
      ELSE
         IF VornDbgHandle( hReq )
            /* a resume command while running changes nothing */
         ENDIF
      ENDIF
   ENDDO

   RETURN lPause

/* Serves requests until one resumes the program. */
STATIC PROCEDURE VornDbgServe()

   DO WHILE ! VornDbgHandle( VornDbgReceive() )
   ENDDO
   VornDbg_AnyRequest( t_cLast != "cursor" )

   RETURN

STATIC FUNCTION VornDbgReceive()

   LOCAL cLine := VornDbg_Recv(), hReq

   IF cLine == NIL
      /* the IDE is gone: the program ends with it */
      VornDbg_Ending()
      __dbgSetQuit( t_pInfo )
      ErrorLevel( 1 )
      QUIT
   ENDIF
   hReq := hb_jsonDecode( cLine )
   IF ! HB_ISHASH( hReq )
      hReq := { "command" => "", "seq" => 0 }
   ENDIF

   RETURN hReq

/* One request; .T. when it resumes the program. */
STATIC FUNCTION VornDbgHandle( hReq )

   LOCAL cCmd := hb_HGetDef( hReq, "command", "" )
   LOCAL hArgs := hb_HGetDef( hReq, "arguments", { => } )
   LOCAL xValue, lValid := .F., aFrame, nTotal := 0

   IF ! HB_ISHASH( hArgs )
      hArgs := { => }
   ENDIF
   VornDbgLimit( hArgs, cCmd == "variables" )

   SWITCH cCmd
   CASE "continue"
      t_cLast := "go"
      __dbgSetGo( t_pInfo )
      VornDbgReply( hReq, .T., { => } )
      RETURN .T.
   CASE "stepIn"
      /* neither go nor trace: the engine stops at the next line it runs,
         inside a called routine too */
      t_cLast := "step"
      t_nStepInLevel := t_aStack[ t_nSkipFrames + 1 ][ HB_DBG_CS_LEVEL ]
      VornDbgReply( hReq, .T., { => } )
      RETURN .T.
   CASE "next"
      /* the engine's own "trace over" cannot survive a stop in between:
         the line hook ends the step at this routine's level or above */
      t_cLast := "next"
      VornDbg_StepTo( t_aStack[ t_nSkipFrames + 1 ][ HB_DBG_CS_LEVEL ] )
      __dbgSetGo( t_pInfo )
      VornDbgReply( hReq, .T., { => } )
      RETURN .T.
   CASE "stepOut"
      /* the engine's "next routine" stops in the next routine called: the
         line hook ends the step at the first line of a caller */
      t_cLast := "stepOut"
      VornDbg_StepTo( t_aStack[ t_nSkipFrames + 1 ][ HB_DBG_CS_LEVEL ] - 1 )
      __dbgSetGo( t_pInfo )
      VornDbgReply( hReq, .T., { => } )
      RETURN .T.
   CASE "runToCursor"
      t_cLast := "cursor"
      t_cCursorModule := VornDbgBaseName( VornDbgText( hArgs, "file" ) )
      t_nCursorLine := VornDbgNum( hArgs, "line" )
      __dbgSetToCursor( t_pInfo, t_cCursorModule, t_nCursorLine )
      VornDbgReply( hReq, .T., { => } )
      RETURN .T.
   CASE "terminate"
      VornDbg_Ending()
      VornDbgReply( hReq, .T., { => } )
      __dbgSetQuit( t_pInfo )
      ErrorLevel( 1 )
      QUIT
   CASE "pause"
      VornDbgReply( hReq, .T., { => } )
      EXIT
   CASE "setBreakpoints"
      VornDbgReply( hReq, .T., { "breakpoints" => VornDbgSetBreaks( hArgs ) } )
      EXIT
   CASE "stack"
      VornDbgReply( hReq, .T., { "frames" => VornDbgFrames() } )
      EXIT
   CASE "variables"
      xValue := VornDbgVariables( hArgs, @nTotal )
      IF HB_ISARRAY( xValue )
         VornDbgReply( hReq, .T., { "variables" => xValue, "total" => nTotal } )
      ELSE
         VornDbgReply( hReq, .F., xValue )
      ENDIF
      EXIT
   CASE "evaluate"
      aFrame := VornDbgFrame( VornDbgNum( hArgs, "frame" ) )
      IF aFrame == NIL
         VornDbgReply( hReq, .F., "no such frame" )
         EXIT
      ENDIF
      xValue := VornDbgEvalIn( VornDbgNum( hArgs, "frame" ), VornDbgText( hArgs, "expression" ), @lValid, EVAL_BOUND )
      IF lValid
         VornDbgReply( hReq, .T., VornDbgDescribe( "", xValue ) )
      ELSE
         VornDbgReply( hReq, .F., VornDbgEvalError( xValue ) )
      ENDIF
      EXIT
   CASE "setVariable"
      xValue := VornDbgSetVariable( hArgs )
      IF HB_ISHASH( xValue )
         VornDbgReply( hReq, .T., xValue )
      ELSE
         VornDbgReply( hReq, .F., xValue )
      ENDIF
      EXIT
   OTHERWISE
      VornDbgReply( hReq, .F., "unknown command: " + hb_ValToStr( cCmd ) )
   ENDSWITCH

   RETURN .F.

STATIC FUNCTION VornDbgNum( hArgs, cKey )

   LOCAL xValue := hb_HGetDef( hArgs, cKey, 0 )

   RETURN iif( HB_ISNUMERIC( xValue ), Int( xValue ), 0 )

/* The bound of the values a request's reply shows: "maxLength" bytes of a
   string (VALUE_SHOWN when not asked, VALUE_WHOLE at most), and for a list
   as many bytes of values in all as LIST_BUDGET or that bound. */
STATIC PROCEDURE VornDbgLimit( hArgs, lList )

   LOCAL nMax := VornDbgNum( hArgs, "maxLength" )

   IF nMax <= 0
      nMax := VALUE_SHOWN
   ENDIF
   t_nMaxLength := Min( nMax, VALUE_WHOLE )
   t_nBudget := iif( lList, Max( LIST_BUDGET, t_nMaxLength ), t_nMaxLength )

   RETURN

/* The elements nFirst to nLast of nTotal a request asks for: "start"
   (from 0) and "count" (LIST_PAGE when not asked, LIST_PAGE at most). */
STATIC PROCEDURE VornDbgPage( hArgs, nTotal, nFirst, nLast )

   LOCAL nCount := VornDbgNum( hArgs, "count" )

   IF nCount <= 0 .OR. nCount > LIST_PAGE
      nCount := LIST_PAGE
   ENDIF
   nFirst := Max( 0, VornDbgNum( hArgs, "start" ) ) + 1
   nLast := Min( nTotal, nFirst + nCount - 1 )

   RETURN

STATIC PROCEDURE VornDbgReply( hReq, lOk, xBody )

   LOCAL hMsg := { "response" => hb_HGetDef( hReq, "seq", 0 ), "success" => lOk }

   IF lOk
      hMsg[ "body" ] := xBody
   ELSE
      hMsg[ "message" ] := xBody
   ENDIF
   VornDbgSend( hMsg )

   RETURN

STATIC PROCEDURE VornDbgSend( hMsg )

   VornDbg_Send( hb_jsonEncode( hMsg ) )

   RETURN

/* The frames of the call stack, the innermost first; id 1 is the top. */
STATIC FUNCTION VornDbgFrames()

   LOCAL aFrames := {}, i, nLine

   FOR i := t_nSkipFrames + 1 TO Len( t_aStack )
      /* the engine updates a caller's line only where it could stop, so
         after a run to a line or a step over the callers' lines are old:
         the virtual machine knows where each routine is */
      nLine := ProcLine( __dbgProcLevel() - t_aStack[ i ][ HB_DBG_CS_LEVEL ] )
      AAdd( aFrames, { "id" => i - t_nSkipFrames, ;
                       "module" => t_aStack[ i ][ HB_DBG_CS_MODULE ], ;
                       "function" => t_aStack[ i ][ HB_DBG_CS_FUNCTION ], ;
                       "line" => iif( nLine > 0, nLine, t_aStack[ i ][ HB_DBG_CS_LINE ] ) } )
   NEXT

   RETURN aFrames

STATIC FUNCTION VornDbgFrame( nId )

   IF nId < 1
      nId := 1
   ENDIF
   nId += t_nSkipFrames
   IF nId > Len( t_aStack )
      RETURN NIL
   ENDIF

   RETURN t_aStack[ nId ]

STATIC FUNCTION VornDbgEval( cExpr, lValid, nBound, lOverdue )

   LOCAL xValue, oErr, bOld, aBound

   lValid := .F.
   bOld := ErrorBlock( {| e | Break( e ) } )
   aBound := VornDbgBoundStart( nBound )
   BEGIN SEQUENCE
      xValue := __dbgGetExprValue( t_pInfo, cExpr, @lValid )
   RECOVER USING oErr
      xValue := oErr
      lValid := .F.
   END SEQUENCE
   lOverdue := VornDbgBoundEnd( aBound )
   ErrorBlock( bOld )
   IF lOverdue
      lValid := .F.
      xValue := VornDbgOverdueText( nBound )
   ENDIF

   RETURN xValue

/* An expression runs in the program for nBound ms at most: past that, the
   line hook (at each line of a debugged source) and an idle task (while
   the program waits in Inkey() or hb_idleSleep(), which wait serving the
   idle tasks) break out of it, as a BREAK the evaluation's BEGIN SEQUENCE
   receives. A loop in code without line information that never waits is
   not reached. */
STATIC FUNCTION VornDbgBoundStart( nBound )

   VornDbg_Deadline( nBound )

   RETURN { hb_idleAdd( {|| VornDbg_Overdue() } ), Set( _SET_IDLEREPEAT, .T. ) }

/* Ends the bound; .T. when the expression was broken off. */
STATIC FUNCTION VornDbgBoundEnd( aBound )

   LOCAL lOverdue := VornDbg_Deadline( 0 )

   hb_idleDel( aBound[ 1 ] )
   Set( _SET_IDLEREPEAT, aBound[ 2 ] )

   RETURN lOverdue

STATIC FUNCTION VornDbgOverdueText( nBound )

   RETURN "A expressão não terminou em " + hb_ntos( Int( nBound / 1000 ) ) + " s e foi abandonada."

/* An expression in frame nFrame, in a block whose parameters are that
   frame's locals and statics (and its module's) the expression names,
   given their values and asked for them again afterwards, so an assignment
   in the expression reaches the variable. The engine's own evaluation
   finds a module's statics by the module's name, which is not always the
   module's file: it only serves the innermost frame's "::". */
STATIC FUNCTION VornDbgEvalIn( nFrame, cExpr, lValid, nBound, lOverdue )

   LOCAL aFrame, aVars := {}, aList, aVar, hSeen := { => }, cParams := "", bBlock, aArgs := {}, aResult
   LOCAL xValue, oErr, bOld, i, cUpper := Upper( cExpr ), aBound

   lOverdue := .F.
   IF nFrame <= 1 .AND. "::" $ cExpr
      RETURN VornDbgEval( cExpr, @lValid, nBound, @lOverdue )
   ENDIF
   lValid := .F.
   aFrame := VornDbgFrame( nFrame )
   IF aFrame == NIL
      RETURN "no such frame"
   ENDIF
   FOR EACH aList IN { aFrame[ HB_DBG_CS_LOCALS ], aFrame[ HB_DBG_CS_STATICS ], ;
                       VornDbgModuleStatics( aFrame ) }
      FOR EACH aVar IN aList
         /* only what the expression may name: a block takes so many
            parameters, and a module may have more statics */
         IF Upper( aVar[ HB_DBG_VAR_NAME ] ) $ cUpper .AND. ! Upper( aVar[ HB_DBG_VAR_NAME ] ) $ hSeen
            hSeen[ Upper( aVar[ HB_DBG_VAR_NAME ] ) ] := NIL
            AAdd( aVars, aVar )
            cParams += iif( Empty( cParams ), "", "," ) + aVar[ HB_DBG_VAR_NAME ]
            AAdd( aArgs, VornDbgVarGet( aVar ) )
         ENDIF
      NEXT
   NEXT
   bOld := ErrorBlock( {| e | Break( e ) } )
   aBound := VornDbgBoundStart( nBound )
   BEGIN SEQUENCE
      /* the value first, then what the variables hold after it */
      bBlock := &( "{|" + cParams + "| { (" + cExpr + "), {" + cParams + "} } }" )
      aResult := Eval( bBlock, hb_ArrayToParams( aArgs ) )
      xValue := aResult[ 1 ]
      /* broken off (and caught by the program's own RECOVER on the way):
         what it left is no value, and nothing is written back */
      IF ! VornDbg_BrokenOff()
         FOR i := 1 TO Len( aVars )
            IF VornDbgChanged( aArgs[ i ], aResult[ 2 ][ i ] )
               VornDbgVarSet( aVars[ i ], aResult[ 2 ][ i ] )
            ENDIF
         NEXT
         lValid := .T.
      ENDIF
   RECOVER USING oErr
      xValue := oErr
   END SEQUENCE
   lOverdue := VornDbgBoundEnd( aBound )
   ErrorBlock( bOld )
   IF lOverdue
      lValid := .F.
      RETURN VornDbgOverdueText( nBound )
   ENDIF

   RETURN xValue

/* Whether an expression gave a variable another value: another type, or
   another simple value, or another array, hash, object or block. */
STATIC FUNCTION VornDbgChanged( xOld, xNew )

   IF !( ValType( xOld ) == ValType( xNew ) )
      RETURN .T.
   ENDIF
   SWITCH ValType( xNew )
   CASE "A" ; CASE "H" ; CASE "O" ; CASE "B" ; CASE "P"
      RETURN !( __vmItemId( xOld ) == __vmItemId( xNew ) )
   CASE "U"
      RETURN .F.
   ENDSWITCH

   RETURN !( xOld == xNew )

STATIC FUNCTION VornDbgEvalError( xValue )

   IF HB_ISOBJECT( xValue ) .AND. xValue:ClassName() == "ERROR"
      RETURN VornDbgErrorText( xValue )
   ELSEIF HB_ISSTRING( xValue ) .AND. ! Empty( xValue )
      /* a BREAK of the program's may carry any string */
      RETURN VornDbg_Cut( xValue, VALUE_SHOWN )
   ENDIF

   RETURN "the expression cannot be evaluated here"

/* --- breakpoints --- */

STATIC FUNCTION VornDbgBaseName( cName )

   LOCAL n := Max( RAt( "/", cName ), RAt( "\", cName ) )

   RETURN SubStr( cName, n + 1 )

STATIC FUNCTION VornDbgFindBreak( cModule, nLine )

   LOCAL i

   cModule := VornDbgBaseName( cModule )
   FOR i := 1 TO Len( t_aBreaks )
      IF t_aBreaks[ i ][ BP_LINE ] == nLine .AND. t_aBreaks[ i ][ BP_MODULE ] == cModule
         RETURN i
      ENDIF
   NEXT

   RETURN 0

/* Counts the hit and says whether the breakpoint stops: its hit count
   ("5" or "==5", ">5", ">=5", "%5") and its condition must both hold. A
   condition that cannot be evaluated, or runs past its time, stops with
   cText saying so. */
STATIC FUNCTION VornDbgBreakHolds( aBreak, cText )

   LOCAL cHits := AllTrim( aBreak[ BP_HITS ] ), nCount, nWant, xValue, lValid := .F., lOverdue := .F.

   nCount := ++aBreak[ BP_COUNT ]
   IF ! Empty( cHits )
      DO CASE
      CASE Left( cHits, 2 ) == ">="
         nWant := Val( SubStr( cHits, 3 ) )
         IF nCount < nWant
            RETURN .F.
         ENDIF
      CASE Left( cHits, 1 ) == ">"
         nWant := Val( SubStr( cHits, 2 ) )
         IF nCount <= nWant
            RETURN .F.
         ENDIF
      CASE Left( cHits, 1 ) == "%"
         nWant := Val( SubStr( cHits, 2 ) )
         IF nWant <= 0 .OR. nCount % nWant != 0
            RETURN .F.
         ENDIF
      OTHERWISE
         nWant := Val( StrTran( cHits, "==", "" ) )
         IF nCount != nWant
            RETURN .F.
         ENDIF
      ENDCASE
   ENDIF
   IF ! Empty( aBreak[ BP_COND ] )
      xValue := VornDbgEvalIn( 1, aBreak[ BP_COND ], @lValid, COND_BOUND, @lOverdue )
      /* a condition that cannot be evaluated stops, so the user sees why */
      DO CASE
      CASE lOverdue
         cText := "A condição do ponto de parada não terminou em " + hb_ntos( Int( COND_BOUND / 1000 ) ) + ;
                  " s e foi abandonada: " + VornDbg_Cut( aBreak[ BP_COND ], NAME_SHOWN )
      CASE ! lValid
         cText := "A condição do ponto de parada não pôde ser avaliada: " + VornDbgEvalError( xValue )
      CASE HB_ISLOGICAL( xValue ) .AND. ! xValue
         RETURN .F.
      ENDCASE
   ENDIF

   RETURN .T.

/* Replaces the breakpoints of one file. A line where the program cannot
   stop moves to the next one that can. */
STATIC FUNCTION VornDbgSetBreaks( hArgs )

   LOCAL cModule := VornDbgBaseName( hb_HGetDef( hArgs, "file", "" ) )
   LOCAL aWanted := hb_HGetDef( hArgs, "breakpoints", {} )
   LOCAL aResult := {}, aEngine, i, hBp, nLine, nTry, lOk

   IF ! HB_ISARRAY( aWanted )
      aWanted := {}
   ENDIF
   aEngine := __dbgGetBreakPoints( t_pInfo )
   FOR i := Len( aEngine ) TO 1 STEP -1
      IF HB_ISSTRING( aEngine[ i ][ HB_DBG_BP_MODULE ] ) .AND. ;
         __dbgModuleMatch( t_pInfo, aEngine[ i ][ HB_DBG_BP_MODULE ], cModule )
         __dbgDelBreak( t_pInfo, i - 1 )
      ENDIF
   NEXT
   FOR i := Len( t_aBreaks ) TO 1 STEP -1
      IF t_aBreaks[ i ][ BP_MODULE ] == cModule
         hb_ADel( t_aBreaks, i, .T. )
      ENDIF
   NEXT
   FOR EACH hBp IN aWanted
      IF ! HB_ISHASH( hBp )
         LOOP
      ENDIF
      nLine := VornDbgNum( hBp, "line" )
      lOk := .F.
      FOR nTry := nLine TO nLine + 200
         IF __dbgIsValidStopLine( t_pInfo, cModule, nTry )
            lOk := .T.
            EXIT
         ENDIF
      NEXT
      IF lOk
         __dbgAddBreak( t_pInfo, cModule, nTry )
         AAdd( t_aBreaks, { cModule, nTry, VornDbgText( hBp, "condition" ), VornDbgText( hBp, "hitCondition" ), 0 } )
         AAdd( aResult, { "line" => nTry, "verified" => .T. } )
      ELSE
         AAdd( aResult, { "line" => nLine, "verified" => .F. } )
      ENDIF
   NEXT

   RETURN aResult

STATIC FUNCTION VornDbgText( hArgs, cKey )

   LOCAL xValue := hb_HGetDef( hArgs, cKey, "" )

   RETURN iif( HB_ISSTRING( xValue ), xValue, "" )

/* --- variables --- */

/* Either the children of a reference or a scope ("locals", "statics",
   "privates", "publics") of a frame, the page of them the request asks
   for (VornDbgPage) and their number in nTotal. An error text when neither
   exists. */
STATIC FUNCTION VornDbgVariables( hArgs, nTotal )

   LOCAL nRef := VornDbgNum( hArgs, "reference" ), aFrame, cScope, aAll := {}, aOut := {}, aVar, n, nCount
   LOCAL cName, xValue, hSeen, nFirst, nLast

   IF nRef > 0
      IF nRef > Len( t_aRefs )
         RETURN "no such reference"
      ENDIF
      RETURN VornDbgChildren( t_aRefs[ nRef ], hArgs, @nTotal )
   ENDIF
   aFrame := VornDbgFrame( VornDbgNum( hArgs, "frame" ) )
   IF aFrame == NIL
      RETURN "no such frame"
   ENDIF
   /* names and values first (a value is not copied), described for the page */
   cScope := Lower( VornDbgText( hArgs, "scope" ) )
   SWITCH cScope
   CASE "locals"
      FOR EACH aVar IN aFrame[ HB_DBG_CS_LOCALS ]
         AAdd( aAll, { aVar[ HB_DBG_VAR_NAME ], VornDbgVarGet( aVar ) } )
      NEXT
      EXIT
   CASE "statics"
      FOR EACH aVar IN aFrame[ HB_DBG_CS_STATICS ]
         AAdd( aAll, { aVar[ HB_DBG_VAR_NAME ], VornDbgVarGet( aVar ) } )
      NEXT
      FOR EACH aVar IN VornDbgModuleStatics( aFrame )
         AAdd( aAll, { aVar[ HB_DBG_VAR_NAME ], VornDbgVarGet( aVar ) } )
      NEXT
      EXIT
   CASE "privates"
   CASE "publics"
      nCount := __mvDbgInfo( iif( cScope == "publics", HB_MV_PUBLIC, HB_MV_PRIVATE ) )
      hSeen := { => }
      FOR n := nCount TO 1 STEP -1
         cName := NIL
         xValue := __mvDbgInfo( iif( cScope == "publics", HB_MV_PUBLIC, HB_MV_PRIVATE ), n, @cName )
         IF HB_ISSTRING( cName ) .AND. ! cName $ hSeen
            hSeen[ cName ] := NIL
            AAdd( aAll, { cName, xValue } )
         ENDIF
      NEXT
      EXIT
   CASE "work areas"
      aAll := VornDbgWorkAreas()
      EXIT
   OTHERWISE
      RETURN "no such scope: " + VornDbg_Cut( cScope, NAME_SHOWN )
   ENDSWITCH
   nTotal := Len( aAll )
   VornDbgPage( hArgs, nTotal, @nFirst, @nLast )
   FOR n := nFirst TO nLast
      AAdd( aOut, VornDbgDescribe( aAll[ n ][ 1 ], aAll[ n ][ 2 ] ) )
   NEXT

   RETURN aOut

/* The program's open tables, each by its alias: its driver, file, record
   number and count, the BOF/EOF/found flags, its filter, the order and its
   key, and the current record's fields. The program's own area is kept. */
STATIC FUNCTION VornDbgWorkAreas()

   LOCAL aAreas := {}, nArea := Select(), n

   /* area by area (the functions that walk them may not be linked in) */
   FOR n := 1 TO MAX_AREAS
      dbSelectArea( n )
      IF Used()
         AAdd( aAreas, { Alias(), VornDbgWorkArea() } )
      ENDIF
   NEXT
   dbSelectArea( nArea )

   RETURN aAreas

STATIC FUNCTION VornDbgWorkArea()

   LOCAL hArea := { => }, hFields := { => }, n

   hb_HKeepOrder( hArea, .T. )
   hb_HKeepOrder( hFields, .T. )
   /* the names are the page's own, as the table tab shows them */
   hArea[ "Área" ] := Select()
   hArea[ "Driver" ] := rddName()
   hArea[ "Arquivo" ] := dbInfo( DBI_FULLPATH )
   hArea[ "Registro" ] := RecNo()
   hArea[ "Registros" ] := LastRec()
   hArea[ "Bof" ] := Bof()
   hArea[ "Eof" ] := Eof()
   hArea[ "Found" ] := Found()
   hArea[ "Excluído" ] := Deleted()
   hArea[ "Filtro" ] := dbFilter()
   hArea[ "Ordem" ] := ordName()
   hArea[ "Chave" ] := ordKey()
   FOR n := 1 TO FCount()
      hFields[ FieldName( n ) ] := FieldGet( n )
   NEXT
   hArea[ "Campos" ] := hFields

   RETURN hArea

/* The file-wide statics of a frame's module (not its routine's own ones,
   which the frame lists). The engine files them under the name of the file
   that declared the first of them, which may be an included file shared by
   several modules: they are found by the array they live in, which the
   virtual machine gives for the frame's routine. */
STATIC FUNCTION VornDbgModuleStatics( aFrame )

   LOCAL aStatics := VornDbg_ModuleStatics( __dbgProcLevel() - aFrame[ HB_DBG_CS_LEVEL ] )
   LOCAL aMod, aVar, aOut := {}, hOwn := { => }

   FOR EACH aVar IN aFrame[ HB_DBG_CS_STATICS ]
      hOwn[ aVar[ HB_DBG_VAR_INDEX ] ] := NIL
   NEXT
   FOR EACH aMod IN t_aModules
      IF aStatics == NIL
         /* no array to go by: the module of the routine's own file */
         IF __dbgModuleMatch( t_pInfo, aMod[ HB_DBG_MOD_NAME ], aFrame[ HB_DBG_CS_MODULE ] )
            RETURN aMod[ HB_DBG_MOD_STATICS ]
         ENDIF
         LOOP
      ENDIF
      FOR EACH aVar IN aMod[ HB_DBG_MOD_STATICS ]
         IF HB_ISARRAY( aVar[ HB_DBG_VAR_FRAME ] ) .AND. aVar[ HB_DBG_VAR_FRAME ] == aStatics .AND. ;
            ! aVar[ HB_DBG_VAR_INDEX ] $ hOwn
            hOwn[ aVar[ HB_DBG_VAR_INDEX ] ] := NIL
            AAdd( aOut, aVar )
         ENDIF
      NEXT
   NEXT

   RETURN aOut

/* As Harbour's own debugger reads them: a local by its distance from this
   function's level, a static by its frame. */
STATIC FUNCTION VornDbgVarGet( aVar )

   SWITCH aVar[ HB_DBG_VAR_TYPE ]
   CASE "L" ; RETURN __dbgVMVarLGet( __dbgProcLevel() - aVar[ HB_DBG_VAR_FRAME ], aVar[ HB_DBG_VAR_INDEX ] )
   CASE "S" ; RETURN __dbgVMVarSGet( aVar[ HB_DBG_VAR_FRAME ], aVar[ HB_DBG_VAR_INDEX ] )
   CASE "G" ; RETURN __dbgVMVarGGet( aVar[ HB_DBG_VAR_FRAME ], aVar[ HB_DBG_VAR_INDEX ] )
   ENDSWITCH

   RETURN NIL

STATIC PROCEDURE VornDbgVarSet( aVar, xValue )

   SWITCH aVar[ HB_DBG_VAR_TYPE ]
   CASE "L" ; __dbgVMVarLSet( __dbgProcLevel() - aVar[ HB_DBG_VAR_FRAME ], aVar[ HB_DBG_VAR_INDEX ], xValue ) ; EXIT
   CASE "S" ; __dbgVMVarSSet( aVar[ HB_DBG_VAR_FRAME ], aVar[ HB_DBG_VAR_INDEX ], xValue ) ; EXIT
   CASE "G" ; __dbgVMVarGSet( aVar[ HB_DBG_VAR_FRAME ], aVar[ HB_DBG_VAR_INDEX ], xValue ) ; EXIT
   ENDSWITCH

   RETURN

/* A local or static of a frame, or a static of its module, by name. */
STATIC FUNCTION VornDbgFindVar( aFrame, cName )

   LOCAL aList, aVar

   FOR EACH aList IN { aFrame[ HB_DBG_CS_LOCALS ], aFrame[ HB_DBG_CS_STATICS ], ;
                       VornDbgModuleStatics( aFrame ) }
      FOR EACH aVar IN aList
         IF Upper( aVar[ HB_DBG_VAR_NAME ] ) == Upper( cName )
            RETURN aVar
         ENDIF
      NEXT
   NEXT

   RETURN NIL

/* The page of what an array, hash or object holds that the request asks
   for; their number in nTotal. A hash's elements are reached by their
   position, so a hash of millions of keys costs only the page. */
STATIC FUNCTION VornDbgChildren( xValue, hArgs, nTotal )

   LOCAL aOut := {}, i, aData, nFirst, nLast

   nTotal := 0
   DO CASE
   CASE HB_ISARRAY( xValue ) .AND. ! HB_ISOBJECT( xValue )
      nTotal := Len( xValue )
      VornDbgPage( hArgs, nTotal, @nFirst, @nLast )
      FOR i := nFirst TO nLast
         AAdd( aOut, VornDbgDescribe( "[" + hb_ntos( i ) + "]", xValue[ i ] ) )
      NEXT
   CASE HB_ISHASH( xValue )
      nTotal := Len( xValue )
      VornDbgPage( hArgs, nTotal, @nFirst, @nLast )
      FOR i := nFirst TO nLast
         AAdd( aOut, VornDbgDescribe( VornDbgKeyName( hb_HKeyAt( xValue, i ) ), hb_HValueAt( xValue, i ) ) )
      NEXT
   CASE HB_ISOBJECT( xValue )
      aData := __objGetValueList( xValue )
      nTotal := Len( aData )
      VornDbgPage( hArgs, nTotal, @nFirst, @nLast )
      FOR i := nFirst TO nLast
         AAdd( aOut, VornDbgDescribe( aData[ i ][ 1 ], aData[ i ][ 2 ] ) )
      NEXT
   ENDCASE

   RETURN aOut

/* name, value text, type letter, the length of a string, array or hash,
   and, for what can be opened, a reference valid until the program
   resumes. A string's value shows as much of it as the request's bound
   and what is left of the reply's allow; "truncated" says it was cut. */
STATIC FUNCTION VornDbgDescribe( cName, xValue )

   LOCAL nRef := 0, cShown, lCut := .F., hOut

   IF ( HB_ISARRAY( xValue ) .OR. HB_ISHASH( xValue ) .OR. HB_ISOBJECT( xValue ) )
      AAdd( t_aRefs, xValue )
      nRef := Len( t_aRefs )
   ENDIF
   cShown := VornDbgShow( xValue, Min( t_nMaxLength, Max( VALUE_FLOOR, t_nBudget ) ), @lCut )
   t_nBudget -= hb_BLen( cShown )
   hOut := { "name" => cName, "value" => cShown, "type" => ValType( xValue ), "reference" => nRef }
   SWITCH ValType( xValue )
   CASE "C" ; CASE "M" ; CASE "A" ; CASE "H"
      hOut[ "length" ] := Len( xValue )
      EXIT
   ENDSWITCH
   IF lCut
      hOut[ "truncated" ] := .T.
   ENDIF

   RETURN hOut

/* A hash key as the name of its element. */
STATIC FUNCTION VornDbgKeyName( xKey )

   RETURN VornDbgShow( xKey, NAME_SHOWN )

/* A value as the program would write it; a string longer than nMax bytes
   shows its first ones, "..." and its length (lCut then .T.). */
STATIC FUNCTION VornDbgShow( xValue, nMax, lCut )

   lCut := .F.
   SWITCH ValType( xValue )
   CASE "C" ; CASE "M"
      IF hb_BLen( xValue ) > nMax
         lCut := .T.
         RETURN '"' + VornDbg_Cut( xValue, nMax ) + '"... (' + hb_ntos( Len( xValue ) ) + " caracteres)"
      ENDIF
      RETURN '"' + xValue + '"'
   CASE "N" ; RETURN hb_ntos( xValue )
   CASE "L" ; RETURN iif( xValue, ".T.", ".F." )
   CASE "D" ; RETURN 'd"' + hb_DToC( xValue, "yyyy-mm-dd" ) + '"'
   CASE "T" ; RETURN 't"' + hb_TToC( xValue, "yyyy-mm-dd", "hh:mm:ss.fff" ) + '"'
   CASE "U" ; RETURN "NIL"
   CASE "A" ; RETURN "Array(" + hb_ntos( Len( xValue ) ) + ")"
   CASE "H" ; RETURN "Hash(" + hb_ntos( Len( xValue ) ) + ")"
   CASE "O" ; RETURN "Object of " + xValue:ClassName()
   CASE "B" ; RETURN "{|| ... }"
   CASE "P" ; RETURN "Pointer"
   CASE "S" ; RETURN "@" + xValue:name
   ENDSWITCH

   RETURN VornDbg_Cut( hb_ValToStr( xValue ), nMax )

/* Gives a variable the value of an expression evaluated in the program:
   a local or static of a frame, a private or public, or an element of an
   array, hash or object seen through a reference. */
STATIC FUNCTION VornDbgSetVariable( hArgs )

   LOCAL cName := VornDbgText( hArgs, "name" ), nRef := VornDbgNum( hArgs, "reference" )
   LOCAL xValue, lValid := .F., aFrame, aVar, xTarget, nIndex, xKey

   xValue := VornDbgEvalIn( VornDbgNum( hArgs, "frame" ), VornDbgText( hArgs, "value" ), @lValid, EVAL_BOUND )
   IF ! lValid
      RETURN VornDbgEvalError( xValue )
   ENDIF
   IF nRef > 0
      IF nRef > Len( t_aRefs )
         RETURN "no such reference"
      ENDIF
      xTarget := t_aRefs[ nRef ]
      DO CASE
      CASE HB_ISARRAY( xTarget ) .AND. ! HB_ISOBJECT( xTarget )
         nIndex := Val( SubStr( cName, 2 ) )
         IF nIndex < 1 .OR. nIndex > Len( xTarget )
            RETURN "no such element: " + cName
         ENDIF
         xTarget[ nIndex ] := xValue
      CASE HB_ISHASH( xTarget )
         FOR EACH xKey IN hb_HKeys( xTarget )
            IF VornDbgKeyName( xKey ) == cName
               xTarget[ xKey ] := xValue
               RETURN VornDbgDescribe( cName, xValue )
            ENDIF
         NEXT
         RETURN "no such key: " + cName
      CASE HB_ISOBJECT( xTarget )
         IF ! __objHasData( xTarget, cName )
            RETURN "no such member: " + cName
         ENDIF
         __objSendMsg( xTarget, "_" + cName, xValue )
      ENDCASE
      RETURN VornDbgDescribe( cName, xValue )
   ENDIF
   aFrame := VornDbgFrame( VornDbgNum( hArgs, "frame" ) )
   IF aFrame == NIL
      RETURN "no such frame"
   ENDIF
   aVar := VornDbgFindVar( aFrame, cName )
   IF aVar != NIL
      VornDbgVarSet( aVar, xValue )
      RETURN VornDbgDescribe( cName, xValue )
   ENDIF
   IF __mvExist( cName )
      __mvPut( cName, xValue )
      RETURN VornDbgDescribe( cName, xValue )
   ENDIF

   RETURN "no such variable: " + cName

/* --- run-time errors --- */

STATIC PROCEDURE VornDbgInstallErrorBlock()

   LOCAL bPrevious := ErrorBlock()

   ErrorBlock( {| oErr | VornDbgOnError( oErr, bPrevious ) } )

   RETURN

/* Stops with the error before the program's own handler (or the default
   one) sees it: the helper compiled with line information makes the engine
   stop there, with the whole call stack. */
STATIC FUNCTION VornDbgOnError( oErr, bPrevious )

   IF t_pInfo != NIL .AND. t_oError == NIL
      t_oError := oErr
      __vornDbgErrorStop()
      t_oError := NIL
   ENDIF

   RETURN Eval( bPrevious, oErr )

STATIC FUNCTION VornDbgErrorText( oErr )

   LOCAL cText := ""

   IF HB_ISOBJECT( oErr )
      cText := iif( HB_ISSTRING( oErr:subsystem ), oErr:subsystem, "" ) + "/" + ;
               iif( HB_ISNUMERIC( oErr:subCode ), hb_ntos( oErr:subCode ), "" ) + "  " + ;
               iif( HB_ISSTRING( oErr:description ), oErr:description, "" )
      IF HB_ISSTRING( oErr:operation ) .AND. ! Empty( oErr:operation )
         cText += ": " + oErr:operation
      ENDIF
   ENDIF

   /* the program's own errors may carry any text */
   RETURN VornDbg_Cut( cText, VALUE_SHOWN )

#pragma BEGINDUMP

#include "hbapi.h"
#include "hbapiitm.h"
#include "hbapidbg.h"
#include "hbstack.h"
#include "hbvm.h"
#include "hbdebug.ch"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

/* The channel is a Unix-domain socket on Unix; a Windows program (run under
   Wine) connects over TCP to 127.0.0.1, the port in VORN_DEBUG_PORT. */
#if defined( HB_OS_WIN )
#include <winsock2.h>
#include <windows.h>
typedef SOCKET VORNDBG_SOCK;
#define VORNDBG_NOSOCK     INVALID_SOCKET
#define VORNDBG_NOSIGNAL   0
#define vorndbg_close      closesocket
#define vorndbg_again()    ( HB_FALSE )
#else
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
typedef int VORNDBG_SOCK;
#define VORNDBG_NOSOCK     ( -1 )
#define VORNDBG_NOSIGNAL   MSG_NOSIGNAL
#define vorndbg_close      close
#define vorndbg_again()    ( errno == EINTR )
#endif

#ifndef POLLRDHUP
#define POLLRDHUP 0x2000 /* Linux: the peer closed its end */
#endif

/* The channel to the IDE. Lines in, lines out; reads are buffered so a
   request split over packets still arrives whole. */
static VORNDBG_SOCK s_fd = VORNDBG_NOSOCK;
static char * s_buf = NULL;
static HB_SIZE s_len = 0;
static HB_SIZE s_cap = 0;
static unsigned s_count = 0;
static HB_BOOL s_invoked = HB_FALSE;

/* the virtual machine's own, as ProcFile() uses them */
extern PHB_SYMB hb_clsMethodSym( PHB_ITEM pBaseSymbol );
extern PHB_SYMB hb_vmGetRealFuncSym( PHB_SYMB pSym );
extern HB_BOOL hb_vmFindModuleSymbols( PHB_SYMB pSym, PHB_SYMB * pSymbols, HB_USHORT * puiSymbols );

/* Called by the engine at each line while the program runs: a counter keeps
   it cheap, and every so many lines a look at the socket (no wait) tells
   whether the IDE wrote, for example to pause. */
static HB_BOOL s_anyRequest = HB_TRUE;
static HB_ULONG s_stepLevel = 0;
static HB_BOOL s_stepDone = HB_FALSE;

/* Steps over and out run freely; the program stops at the first line run
   at call depth nLevel or less (0: no step). */
HB_FUNC_STATIC( VORNDBG_STEPTO )
{
   s_stepLevel = ( HB_ULONG ) hb_parnl( 1 );
   s_stepDone = HB_FALSE;
}

HB_FUNC_STATIC( VORNDBG_STEPDONE )
{
   hb_retl( s_stepDone );
   s_stepDone = HB_FALSE;
}

/* Whether a line run at call depth nLevel ends the step over or out (and
   ends it): as the line hook decides, for a line it has not seen. */
HB_FUNC_STATIC( VORNDBG_STEPREACHED )
{
   HB_ULONG nLevel = ( HB_ULONG ) hb_parnl( 1 );

   if( s_stepLevel && nLevel <= s_stepLevel )
   {
      s_stepLevel = 0;
      hb_retl( HB_TRUE );
   }
   else
      hb_retl( HB_FALSE );
}

/* Whether the buffered requests hold one that must stop the program now. */
static HB_BOOL vorndbg_urgent( void )
{
   const char * p = s_buf;
   const char * end = s_buf + s_len;

   if( s_anyRequest )
      return memchr( s_buf, '\n', s_len ) != NULL;
   while( p < end )
   {
      const char * nl = ( const char * ) memchr( p, '\n', ( size_t ) ( end - p ) );
      const char * q;
      if( ! nl )
         break;
      for( q = p; q + 7 <= nl; ++q )
         if( ! memcmp( q, "\"pause\"", 7 ) || ( q + 11 <= nl && ! memcmp( q, "\"terminate\"", 11 ) ) )
            return HB_TRUE;
      p = nl + 1;
   }
   return HB_FALSE;
}

/* What waits on the channel, without waiting: 1 bytes, -1 its end or an
   error, 0 nothing. */
static int vorndbg_waiting( void )
{
#if defined( HB_OS_WIN )
   fd_set set;
   struct timeval none = { 0, 0 };

   FD_ZERO( &set );
   FD_SET( s_fd, &set );
   /* readable is also the end: the recv() that follows gives 0 */
   return select( 0, &set, NULL, NULL, &none ) > 0 ? 1 : 0;
#else
   struct pollfd pfd;

   pfd.fd = s_fd;
   pfd.events = POLLIN;
   pfd.revents = 0;
   if( poll( &pfd, 1, 0 ) <= 0 )
      return 0;
   if( pfd.revents & POLLIN )
      return 1;
   return ( pfd.revents & ( POLLHUP | POLLERR ) ) ? -1 : 0;
#endif
}

/* Called by the engine at each line while the program runs: it ends steps
   over and out, and, kept cheap by a counter, every so many lines a look
   at the socket (no wait) tells whether the IDE wrote. While the program
   runs freely or steps over or out, any request stops it for a moment (it
   is served and the program goes on); while it runs to a line only a
   pause or the end does, since stopping would lose the engine's target. */
static HB_BOOL vorndbg_poll( void )
{
   int waiting;

   /* a step over or out ends at the first line run at its level or above */
   if( s_stepLevel && hb_dbg_ProcLevel() <= s_stepLevel )
   {
      s_stepLevel = 0;
      return s_stepDone = HB_TRUE;
   }
   if( ++s_count < 1000 )
      return HB_FALSE;
   s_count = 0;
   if( s_fd == VORNDBG_NOSOCK )
      return HB_FALSE;
   waiting = vorndbg_waiting();
   if( waiting < 0 )
      return s_invoked = HB_TRUE;
   if( waiting > 0 )
   {
      long r;
      if( s_cap - s_len < 4096 )
      {
         s_cap = s_cap * 2 + 8192;
         s_buf = ( char * ) hb_xrealloc( s_buf, s_cap );
      }
      /* bytes are there: recv() does not wait */
      r = ( long ) recv( s_fd, s_buf + s_len, ( int ) ( s_cap - s_len ), 0 );
      if( r == 0 )
         return s_invoked = HB_TRUE;
      if( r > 0 )
         s_len += ( HB_SIZE ) r;
   }
   if( s_len > 0 && vorndbg_urgent() )
      return s_invoked = HB_TRUE;
   return HB_FALSE;
}

/* The file-wide statics of the module that defines the routine running
   nLevel levels up (as for ProcLine()): the array the module's statics
   live in, which is also the frame of each of them in the engine's module
   list; NIL when the routine has none or cannot be told. The engine names
   a module's statics after the file of their first declaration (an
   included file, say), and files with the same name merge, so the name
   alone cannot find them. */
HB_FUNC_STATIC( VORNDBG_MODULESTATICS )
{
   HB_ISIZ nOffset = hb_stackBaseProcOffset( hb_parni( 1 ) + 1 );
   PHB_ITEM pBase = nOffset > 0 ? hb_stackItem( nOffset ) : NULL;
   PHB_SYMB pSym = pBase ? hb_itemGetSymbol( pBase ) : NULL;
   PHB_SYMB pSymbols = NULL;
   HB_USHORT uiSymbols = 0, ui;

   /* a block's routine is where the block was made, which the stack does
      not tell without the virtual machine's internals */
   if( ! pSym || ! pSym->szName || ! strcmp( pSym->szName, "EVAL" ) )
      return;
   /* a method's routine, else the routine called (as ProcFile() finds it) */
   pSym = hb_vmGetRealFuncSym( hb_clsMethodSym( pBase ) );
   if( ! pSym || ! hb_vmFindModuleSymbols( pSym, &pSymbols, &uiSymbols ) || ! pSymbols )
      return;
   for( ui = 0; ui < uiSymbols; ++ui )
   {
      if( ( pSymbols[ ui ].scope.value & HB_FS_INITEXIT ) == HB_FS_INITEXIT &&
          ! strncmp( pSymbols[ ui ].szName, "(_INITSTATICS", 13 ) )
      {
         PHB_ITEM pStatics = ( PHB_ITEM ) pSymbols[ ui ].value.pStaticsBase;

         if( pStatics && HB_IS_ARRAY( pStatics ) )
            hb_itemReturn( pStatics );
         return;
      }
   }
}

/* Whether the routine running nLevel levels up (as for ProcLine()) was
   called as a method: its Self is an object. A method's name on the stack
   is its function's (CLASS_METHOD), which a function may have too. */
HB_FUNC_STATIC( VORNDBG_ISMETHOD )
{
   HB_ISIZ nOffset = hb_stackBaseProcOffset( hb_parni( 1 ) + 1 );

   hb_retl( nOffset > 0 && HB_IS_OBJECT( hb_stackItem( nOffset + 1 ) ) );
}

HB_FUNC_STATIC( VORNDBG_ANYREQUEST )
{
   s_anyRequest = hb_parl( 1 );
}

/* The program lives only while the IDE does. A stop notices a closed
   channel, but a program that runs (waiting in Inkey( 0 ), hb_idleSleep(),
   a child of hb_run()) would outlive an IDE that was killed, parent 1,
   forever. A thread of its own waits for the IDE's end of the channel to
   close (poll for a hang-up reads nothing) and then ends the program's
   process group, the program and whatever it started, unless the program
   is already ending on its own. Only a group the program leads (as the IDE
   and a terminal's shell start it) is ended: one it shares with whoever
   started it (a shell without job control) is not the program's, and the
   program ends alone. */
static volatile int s_ending = 0;

#if defined( HB_OS_WIN )
/* Windows (Wine): the thread waits for the channel to be readable and
   peeks; nothing to read is the IDE's end. Bytes the program has not read
   yet are left to it. */
static DWORD WINAPI vorndbg_watchchannel( LPVOID p )
{
   SOCKET fd = ( SOCKET ) ( HB_PTRUINT ) p;
   char c;

   HB_SYMBOL_UNUSED( c );
   for( ;; )
   {
      fd_set set;
      int r;

      FD_ZERO( &set );
      FD_SET( fd, &set );
      if( select( 0, &set, NULL, NULL, NULL ) == SOCKET_ERROR )
         break;
      r = recv( fd, &c, 1, MSG_PEEK );
      if( r <= 0 )
         break;
      Sleep( 200 );
   }
   if( ! s_ending )
      TerminateProcess( GetCurrentProcess(), 1 );
   return 0;
}

static void vorndbg_startwatch( SOCKET fd )
{
   HANDLE h = CreateThread( NULL, 64 * 1024, vorndbg_watchchannel, ( LPVOID ) ( HB_PTRUINT ) fd, 0, NULL );
   if( h )
      CloseHandle( h );
}
#else
static void * vorndbg_watchchannel( void * p )
{
   struct pollfd pfd;

   pfd.fd = ( int ) ( HB_PTRUINT ) p;
   for( ;; )
   {
      pfd.events = POLLRDHUP;
      pfd.revents = 0;
      if( poll( &pfd, 1, -1 ) < 0 )
      {
         if( errno == EINTR )
            continue;
         return NULL;
      }
      if( pfd.revents & POLLNVAL )
         return NULL;
      if( pfd.revents & ( POLLRDHUP | POLLHUP | POLLERR ) )
         break;
   }
   if( ! s_ending )
   {
      if( getpgrp() == getpid() )
         kill( 0, SIGKILL );
      _exit( 1 );
   }
   return NULL;
}

static void vorndbg_startwatch( int fd )
{
   pthread_t thread;
   pthread_attr_t attr;
   sigset_t all, old;

   /* the thread takes no signal the program expects to handle itself */
   sigfillset( &all );
   pthread_sigmask( SIG_SETMASK, &all, &old );
   pthread_attr_init( &attr );
   pthread_attr_setdetachstate( &attr, PTHREAD_CREATE_DETACHED );
   pthread_attr_setstacksize( &attr, 64 * 1024 );
   pthread_create( &thread, &attr, vorndbg_watchchannel, ( void * ) ( HB_PTRUINT ) fd );
   pthread_attr_destroy( &attr );
   pthread_sigmask( SIG_SETMASK, &old, NULL );
}
#endif

/* Connects to the IDE and proves to be the program it started: the first
   line carries the one-time token the IDE put in VORN_DEBUG_TOKEN (the IDE
   drops a connection that does not). The token is taken out of the
   environment, so nothing the program starts inherits it. */
HB_FUNC_STATIC( VORNDBG_CONNECT )
{
   const char * szPath = hb_parc( 1 );
   const char * szToken = getenv( "VORN_DEBUG_TOKEN" );
   char szHello[ 200 ];
   char szProof[ 129 ];
#if defined( HB_OS_WIN )
   const char * szPort = hb_parc( 2 );
   struct sockaddr_in addr;
   WSADATA wsa;
#else
   struct sockaddr_un addr;
#endif
   size_t nProof = 0, nHello, nSent = 0;
   VORNDBG_SOCK fd;

   /* hex digits only: the line is JSON */
   while( szToken && *szToken && nProof < sizeof( szProof ) - 1 )
   {
      char c = *szToken++;
      if( ( c >= '0' && c <= '9' ) || ( c >= 'a' && c <= 'f' ) || ( c >= 'A' && c <= 'F' ) )
         szProof[ nProof++ ] = c;
   }
   szProof[ nProof ] = '\0';

   hb_retl( HB_FALSE );
#if defined( HB_OS_WIN )
   HB_SYMBOL_UNUSED( szPath );
   SetEnvironmentVariableA( "VORN_DEBUG_TOKEN", NULL );
   _putenv( "VORN_DEBUG_TOKEN=" );
   if( ! szPort || atoi( szPort ) <= 0 || atoi( szPort ) > 65535 || WSAStartup( MAKEWORD( 2, 2 ), &wsa ) != 0 )
      return;
   fd = socket( AF_INET, SOCK_STREAM, IPPROTO_TCP );
   if( fd == INVALID_SOCKET )
      return;
   SetHandleInformation( ( HANDLE ) fd, HANDLE_FLAG_INHERIT, 0 );
   memset( &addr, 0, sizeof( addr ) );
   addr.sin_family = AF_INET;
   addr.sin_port = htons( ( u_short ) atoi( szPort ) );
   addr.sin_addr.s_addr = htonl( INADDR_LOOPBACK );
   if( connect( fd, ( struct sockaddr * ) &addr, sizeof( addr ) ) != 0 )
   {
      closesocket( fd );
      return;
   }
#else
   unsetenv( "VORN_DEBUG_TOKEN" );
   if( ! szPath || strlen( szPath ) >= sizeof( addr.sun_path ) )
      return;
   fd = socket( AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0 );
   if( fd < 0 )
      return;
   memset( &addr, 0, sizeof( addr ) );
   addr.sun_family = AF_UNIX;
   strcpy( addr.sun_path, szPath );
   if( connect( fd, ( struct sockaddr * ) &addr, sizeof( addr ) ) != 0 )
   {
      close( fd );
      return;
   }
#endif
   nHello = ( size_t ) snprintf( szHello, sizeof( szHello ), "{\"event\":\"hello\",\"token\":\"%s\"}\n", szProof );
   while( nSent < nHello )
   {
      long w = ( long ) send( fd, szHello + nSent, ( int ) ( nHello - nSent ), VORNDBG_NOSIGNAL );
      if( w < 0 && vorndbg_again() )
         continue;
      if( w <= 0 )
      {
         vorndbg_close( fd );
         return;
      }
      nSent += ( size_t ) w;
   }
   s_fd = fd;
   vorndbg_startwatch( fd );
   hb_retl( HB_TRUE );
}

/* The program ends on its own from here: the watch lets it. */
HB_FUNC_STATIC( VORNDBG_ENDING )
{
   s_ending = 1;
}

static void vorndbg_noentry( int nMode, int nLine, const char * szName, int nIndex, PHB_ITEM pFrame )
{
   HB_SYMBOL_UNUSED( nMode );
   HB_SYMBOL_UNUSED( nLine );
   HB_SYMBOL_UNUSED( szName );
   HB_SYMBOL_UNUSED( nIndex );
   HB_SYMBOL_UNUSED( pFrame );
}

/* --- the time bound of expressions evaluated in the program --- */

static HB_DBGENTRY_FUNC s_engineEntry = NULL;
static HB_MAXINT s_deadline = 0; /* monotonic ms; 0: nothing is bound */
static HB_BOOL s_brokenOff = HB_FALSE;

static HB_MAXINT vorndbg_now( void )
{
#if defined( HB_OS_WIN )
   return ( HB_MAXINT ) GetTickCount64();
#else
   struct timespec ts;

   clock_gettime( CLOCK_MONOTONIC, &ts );
   return ( HB_MAXINT ) ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
#endif
}

/* Past the deadline: a BREAK where the program is, which unwinds to the
   evaluation's BEGIN SEQUENCE (a wait in Inkey() or hb_idleSleep() ends at
   once when the virtual machine has a request). */
static void vorndbg_checktime( void )
{
   if( s_deadline && vorndbg_now() >= s_deadline )
   {
      s_brokenOff = HB_TRUE;
      hb_vmRequestBreak( NULL );
   }
}

/* The engine ignores the lines run while the front end evaluates (it is
   "inside"), but the virtual machine reports every one to this entry. */
static void vorndbg_entry( int nMode, int nLine, const char * szName, int nIndex, PHB_ITEM pFrame )
{
   if( s_deadline && nMode == HB_DBG_SHOWLINE )
      vorndbg_checktime();
   if( s_engineEntry )
      s_engineEntry( nMode, nLine, szName, nIndex, pFrame );
}

HB_FUNC_STATIC( VORNDBG_HOOKENTRY )
{
   HB_DBGENTRY_FUNC pPrevious = hb_dbg_SetEntry( vorndbg_entry );

   if( pPrevious != vorndbg_entry )
      s_engineEntry = pPrevious;
}

/* Starts a bound of nMs (0: ends it); .T. when the evaluation that ends
   was broken off. */
HB_FUNC_STATIC( VORNDBG_DEADLINE )
{
   HB_MAXINT nMs = hb_parnint( 1 );

   hb_retl( s_brokenOff );
   s_brokenOff = HB_FALSE;
   s_deadline = nMs > 0 ? vorndbg_now() + nMs : 0;
}

/* The idle task while an expression is bound. */
HB_FUNC_STATIC( VORNDBG_OVERDUE )
{
   vorndbg_checktime();
}

HB_FUNC_STATIC( VORNDBG_BROKENOFF )
{
   hb_retl( s_brokenOff );
}

/* The first nMax bytes of a string; a character of UTF-8 the cut would
   split is left out, so a program's UTF-8 text stays valid. */
HB_FUNC_STATIC( VORNDBG_CUT )
{
   const char * s = hb_parc( 1 );
   HB_SIZE n = hb_parclen( 1 ), nMax = hb_parns( 2 ) > 0 ? ( HB_SIZE ) hb_parns( 2 ) : 0, k;
   int i;

   if( ! s || n <= nMax )
   {
      hb_retclen( s ? s : "", s ? n : 0 );
      return;
   }
   k = nMax;
   for( i = 0; i < 3 && k > 0 && ( ( unsigned char ) s[ k ] & 0xC0 ) == 0x80; ++i )
      --k;
   /* no lead byte before the continuation bytes: no UTF-8, cut as asked */
   if( k < nMax && ( ( unsigned char ) s[ k ] & 0xC0 ) != 0xC0 )
      k = nMax;
   hb_retclen( s, k );
}

HB_FUNC_STATIC( VORNDBG_DETACH )
{
   hb_dbg_SetEntry( vorndbg_noentry );
}

HB_FUNC_STATIC( VORNDBG_WATCH )
{
   void * ptr = hb_parptr( 1 );

   if( ptr )
      hb_dbgSetInvoke( ptr, vorndbg_poll );
}

HB_FUNC_STATIC( VORNDBG_INVOKED )
{
   hb_retl( s_invoked );
   s_invoked = HB_FALSE;
}

/* A line of JSON out. The program's strings are bytes in whatever code
   page it uses, which JSON cannot carry as they are: each byte above 127
   goes as the escape of the character with that number (\u0080 to
   \u00FF), so the line is plain ASCII and the IDE gets every byte back
   (and reads them as the program's text). Such bytes only occur inside
   the encoder's strings. */
HB_FUNC_STATIC( VORNDBG_SEND )
{
   const char * src = hb_parc( 1 );
   HB_SIZE nSrc = hb_parclen( 1 ), i, nHigh = 0;
   char * buf = NULL;
   const char * p = src;
   HB_SIZE n = nSrc;

   for( i = 0; src && i < nSrc; ++i )
      if( ( unsigned char ) src[ i ] >= 0x80 )
         ++nHigh;
   if( nHigh )
   {
      static const char s_hex[] = "0123456789ABCDEF";
      char * q = buf = ( char * ) hb_xgrab( nSrc + nHigh * 5 + 1 );

      for( i = 0; i < nSrc; ++i )
      {
         unsigned char c = ( unsigned char ) src[ i ];
         if( c >= 0x80 )
         {
            memcpy( q, "\\u00", 4 );
            q[ 4 ] = s_hex[ c >> 4 ];
            q[ 5 ] = s_hex[ c & 0x0F ];
            q += 6;
         }
         else
            *q++ = ( char ) c;
      }
      p = buf;
      n = ( HB_SIZE ) ( q - buf );
   }

   while( s_fd != VORNDBG_NOSOCK && p && n > 0 )
   {
      long w = ( long ) send( s_fd, p, ( int ) n, VORNDBG_NOSIGNAL );
      if( w < 0 && vorndbg_again() )
         continue;
      if( w <= 0 )
         break;
      p += w;
      n -= ( HB_SIZE ) w;
   }
   if( s_fd != VORNDBG_NOSOCK )
   {
      while( send( s_fd, "\n", 1, VORNDBG_NOSIGNAL ) < 0 && vorndbg_again() )
         ;
   }
   if( buf )
      hb_xfree( buf );
}

/* .T. when a whole line or more bytes are waiting. */
HB_FUNC_STATIC( VORNDBG_PENDING )
{
   if( s_len > 0 && memchr( s_buf, '\n', s_len ) )
   {
      hb_retl( HB_TRUE );
      return;
   }
   hb_retl( s_fd != VORNDBG_NOSOCK && vorndbg_waiting() != 0 );
}

/* The next line, without its end; NIL when the IDE closed the channel. */
HB_FUNC_STATIC( VORNDBG_RECV )
{
   for( ;; )
   {
      char * nl = s_len > 0 ? ( char * ) memchr( s_buf, '\n', s_len ) : NULL;
      long r;

      if( nl )
      {
         HB_SIZE n = ( HB_SIZE ) ( nl - s_buf );
         hb_retclen( s_buf, n );
         memmove( s_buf, nl + 1, s_len - n - 1 );
         s_len -= n + 1;
         return;
      }
      if( s_fd == VORNDBG_NOSOCK )
         return;
      if( s_cap - s_len < 4096 )
      {
         s_cap = s_cap * 2 + 8192;
         s_buf = ( char * ) hb_xrealloc( s_buf, s_cap );
      }
      r = ( long ) recv( s_fd, s_buf + s_len, ( int ) ( s_cap - s_len ), 0 );
      if( r < 0 && vorndbg_again() )
         continue;
      if( r <= 0 )
      {
         vorndbg_close( s_fd );
         s_fd = VORNDBG_NOSOCK;
         return;
      }
      s_len += ( HB_SIZE ) r;
   }
}

#pragma ENDDUMP
