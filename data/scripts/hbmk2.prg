/*
 * Build script of the Harbour (hbmk2) toolchain.
 *
 * CompilePrg and CompileC have hbmk2 turn one source (m_sFileName) into its
 * object (m_sOutPut, in the intermediate folder); LinkProgram has hbmk2
 * link every object of the project into the program (m_sOutPut), with the
 * Harbour libraries of its own installation. A library project gets its
 * objects archived (lib<name>.a, with ar as hbmk2 -hblib does) or linked as
 * a shared library (lib<name>.so, compiled as position-independent code).
 * Options for the Harbour compiler travel as -prgflag=, for the C compiler
 * as -cflag=, for the linker as -ldflag=: hbmk2 passes them on one by one.
 */

MEMVAR m_sFileName, m_sOutPut, m_PathToOutput
MEMVAR m_PreSetInclude, m_PreSetLib, m_PreSetDefines, m_PresetConstants
MEMVAR Compiler
MEMVAR prgflags, cflags, hbmkflags, gt, ldflags, libs
MEMVAR fileprgflags, filecflags
MEMVAR m_bDebug, m_DebugFrontEnd
MEMVAR m_TargetType, m_ProjectLib

FUNCTION Prepare()
   IF !Empty( m_PathToOutput )
      ForceDirectories( m_PathToOutput )
   ENDIF
   RETURN .T.

FUNCTION UnPrepare()
   RETURN .T.

/* hbmk2 -hbcmp -q "x.prg" "-o<obj>" -i... -prgflag=-D... -prgflag=<option> ... */
FUNCTION CompilePrg()
   PRIVATE cCmd
   Status( "Compilando", ExtractFileName( m_sFileName ) )
   cCmd := Hbmk2() + " -hbcmp -q " + QuoteArg( m_sFileName ) + " " + QuoteArg( "-o" + m_sOutPut ) + ;
           ListFlags( m_PreSetInclude, "-i" ) + ListFlags( m_PreSetDefines, "-prgflag=-D" ) + ;
           EachWord( m_PresetConstants, "-prgflag=" ) + EachWord( prgflags, "-prgflag=" ) + ;
           EachWord( fileprgflags, "-prgflag=" ) + iif( DebugBuild(), " -prgflag=-b", "" ) + PicFlag() + " " + Opt( hbmkflags )
   RETURN execute( cCmd )

/* Whether this is the debug variant: the sources get line information
   (-b), the program links the debugger's front end and hbdebug. */
FUNCTION DebugBuild()
   RETURN ValType( m_bDebug ) == "L" .AND. m_bDebug

/* The debugger's front end, compiled into the intermediate folder: its
   objects, each with a space before it; empty when a step fails. Its
   variables have names of their own: a script's variables are shared by
   name with the functions it calls. Only its
   error helper gets line information, so stepping never enters the rest. */
FUNCTION DebugObjects()
   PRIVATE aDbgNames, cDbgOut, nDbg, cDbgObject, cDbgDir
   aDbgNames := { "vorndbg", "vorndbgerr" }
   cDbgDir := iif( Empty( m_PathToOutput ), ExtractFilePath( m_sOutPut ), m_PathToOutput )
   cDbgOut := ""
   FOR nDbg := 1 TO Len( aDbgNames )
      cDbgObject := cDbgDir + aDbgNames[ nDbg ] + ".o"
      IF !execute( Hbmk2() + " -hbcmp -q " + QuoteArg( m_DebugFrontEnd + "/" + aDbgNames[ nDbg ] + ".prg" ) + " " + ;
                   QuoteArg( "-o" + cDbgObject ) + iif( nDbg == 2, " -prgflag=-b", "" ) )
         RETURN ""
      ENDIF
      cDbgOut += " " + QuoteArg( cDbgObject )
   NEXT
   RETURN cDbgOut

FUNCTION CompileC()
   PRIVATE cCmd
   Status( "Compilando", ExtractFileName( m_sFileName ) )
   cCmd := Hbmk2() + " -hbcmp -q " + QuoteArg( m_sFileName ) + " " + QuoteArg( "-o" + m_sOutPut ) + ;
           ListFlags( m_PreSetInclude, "-i" ) + ListFlags( m_PreSetDefines, "-cflag=-D" ) + ;
           EachWord( cflags, "-cflag=" ) + EachWord( filecflags, "-cflag=" ) + PicFlag() + " " + Opt( hbmkflags )
   RETURN execute( cCmd )

FUNCTION LinkProgram()
   PRIVATE aObjects, cCmd, i, cDebugObjs
   Status( "Linkando", ExtractFileName( m_sOutPut ) )
   aObjects := Project( "*.o" )
   IF TargetType() == "a"
      RETURN Archive( aObjects )
   ENDIF
   IF TargetType() == "so"
      cCmd := "gcc -shared -o " + QuoteArg( m_sOutPut )
      FOR i := 1 TO Len( aObjects )
         cCmd += " " + QuoteArg( aObjects[ i ] )
      NEXT
      RETURN execute( cCmd + ListFlags( m_PreSetLib, "-L" ) + EachWord( libs, "-l" ) + " " + Opt( ldflags ) )
   ENDIF
   cCmd := Hbmk2() + " -q " + QuoteArg( "-o" + m_sOutPut )
   FOR i := 1 TO Len( aObjects )
      cCmd += " " + QuoteArg( aObjects[ i ] )
   NEXT
   IF !Empty( Opt( gt ) )
      cCmd += " " + QuoteArg( "-gt" + AllTrim( gt ) )
   ENDIF
   IF DebugBuild()
      cDebugObjs := DebugObjects()
      IF Empty( cDebugObjs )
         RETURN .F.
      ENDIF
      cCmd += cDebugObjs + " -b"
   ENDIF
   cCmd += ListFlags( m_PreSetLib, "-L" ) + EachWord( libs, "-l" ) + EachWord( ldflags, "-ldflag=" ) + ;
           ListFlags( Opt( m_ProjectLib ), "-ldflag=-Wl,-rpath," ) + " " + Opt( hbmkflags )
   RETURN execute( cCmd )

/* What the link makes: "a" a static library, "so" a shared one, else a
   program. */
FUNCTION TargetType()
   RETURN Lower( AllTrim( Opt( m_TargetType ) ) )

/* A static library: the project's objects in an archive (made anew: the
   build links under a temporary name). */
FUNCTION Archive( aObjects )
   PRIVATE cCmd, i
   cCmd := "ar rcs " + QuoteArg( m_sOutPut )
   FOR i := 1 TO Len( aObjects )
      cCmd += " " + QuoteArg( aObjects[ i ] )
   NEXT
   RETURN execute( cCmd )

/* Position-independent code, for the objects of a shared library. */
FUNCTION PicFlag()
   RETURN iif( TargetType() == "so", " -cflag=-fPIC", "" )

FUNCTION Hbmk2()
   RETURN iif( Empty( Compiler ), "hbmk2", QuoteArg( Compiler ) )

/* A variable's text; a variable the build left unset counts as empty. */
FUNCTION Opt( xValue )
   RETURN iif( ValType( xValue ) == "C", xValue, "" )

/* " -ia -ib" from "a;b": every non-blank item of a ";" list, with a flag. */
FUNCTION ListFlags( cList, cFlag )
   RETURN Items( Opt( cList ), ";", cFlag )

/* " -prgflag=-w2 -prgflag=-es2" from "-w2 -es2": every word, with a flag. */
FUNCTION EachWord( cText, cFlag )
   RETURN Items( Opt( cText ), " ", cFlag )

FUNCTION Items( cList, cSeparator, cFlag )
   PRIVATE cOut, nPos, cItem
   cOut := ""
   DO WHILE !Empty( cList )
      nPos := At( cSeparator, cList )
      IF nPos == 0
         nPos := Len( cList ) + 1
      ENDIF
      cItem := AllTrim( Left( cList, nPos - 1 ) )
      IF !Empty( cItem )
         cOut += " " + QuoteArg( cFlag + cItem )
      ENDIF
      cList := SubStr( cList, nPos + 1 )
   ENDDO
   RETURN cOut
