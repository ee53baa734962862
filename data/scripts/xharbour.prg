/*
 * Build script of the xHarbour + GCC toolchain.
 *
 * CompilePrg turns one xHarbour source (m_sFileName) into its C file
 * (m_sOutPut, in the intermediate folder); CompileC turns a C file, the
 * project's own or one the xHarbour compiler wrote, into its object;
 * LinkProgram links every object of the project, with the xHarbour
 * libraries, into the program (m_sOutPut).
 * The options come from the project's compiler parameters and from the
 * preset (include and library folders, defines) and the version defines of
 * the preset's compiler (m_PresetConstants).
 */

MEMVAR m_sFileName, m_sOutPut, m_PathToOutput, m_bCompileAll
MEMVAR m_PreSetInclude, m_PreSetLib, m_PreSetDefines, m_PresetConstants
MEMVAR Compiler, m_CompileLauncher
MEMVAR hbwarnings, hbexit, hbcode, hbflags
MEMVAR ccompiler, warnings, optimize, debug, cflags, ldflags, libs
MEMVAR fileprgflags, filecflags

FUNCTION Prepare()
   IF !Empty( m_PathToOutput )
      ForceDirectories( m_PathToOutput )
   ENDIF
   RETURN .T.

FUNCTION UnPrepare()
   RETURN .T.

/* harbour "x.prg" -n -q0 -w2 -es2 -gc0 -I... -D... -o"<folder>/" */
FUNCTION CompilePrg()
   PRIVATE cCmd
   Status( "Compilando", ExtractFileName( m_sFileName ) )
   cCmd := iif( Empty( Compiler ), "harbour", Compiler ) + " " + QuoteArg( m_sFileName ) + " -n -q0 " + ;
           Opt( hbwarnings ) + " " + Opt( hbexit ) + " " + Opt( hbcode ) + " " + Opt( hbflags ) + ;
           ListFlags( m_PreSetInclude, "-I" ) + ListFlags( m_PreSetDefines, "-D" ) + ;
           Opt( m_PresetConstants ) + " " + Opt( fileprgflags ) + ;
           " " + QuoteArg( "-o" + ExtractFilePath( m_sOutPut ) )
   RETURN execute( cCmd )

/* A C file of the project, or the C file the xHarbour compiler wrote (which
   has no entry of its own, so no file options). The language is named: the
   file may be the temporary copy of an editor's text (x.000), whose
   extension gcc would take for a linker input. The C compiles go through the
   compile launcher (distcc, ccache), if the build has one: Harbour's own
   compile and the link stay on this machine. */
FUNCTION CompileC()
   PRIVATE cCmd
   Status( "Compilando", ExtractFileName( m_sFileName ) )
   cCmd := Opt( m_CompileLauncher ) + CDriver() + " -c -x c " + Opt( warnings ) + " " + Opt( optimize ) + " " + Opt( debug ) + " " + ;
           Opt( cflags ) + ListFlags( m_PreSetInclude, "-I" ) + ListFlags( m_PreSetDefines, "-D" ) + ;
           " " + Opt( filecflags ) + " " + QuoteArg( m_sFileName ) + " -o " + QuoteArg( m_sOutPut )
   RETURN execute( cCmd )

FUNCTION LinkProgram()
   PRIVATE aObjects, cCmd, i
   Status( "Linkando", ExtractFileName( m_sOutPut ) )
   aObjects := Project( "*.o" )
   cCmd := CDriver() + " -o " + QuoteArg( m_sOutPut )
   FOR i := 1 TO Len( aObjects )
      cCmd += " " + QuoteArg( aObjects[ i ] )
   NEXT
   cCmd += " " + Opt( debug ) + ListFlags( m_PreSetLib, "-L" ) + " " + Opt( ldflags ) + " " + Opt( libs )
   RETURN execute( cCmd )

FUNCTION CDriver()
   RETURN iif( Empty( Opt( ccompiler ) ), "gcc", AllTrim( ccompiler ) )

/* A variable's text; a variable the build left unset counts as empty. */
FUNCTION Opt( xValue )
   RETURN iif( ValType( xValue ) == "C", xValue, "" )

/* " -Ia -Ib" from "a;b": every non-blank item of a ";" list, with a flag. */
FUNCTION ListFlags( cList, cFlag )
   PRIVATE cOut, nPos, cItem
   cOut := ""
   DO WHILE !Empty( cList )
      nPos := At( ";", cList )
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
