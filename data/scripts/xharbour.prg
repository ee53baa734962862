/*
 * Build script of the xHarbour + GCC toolchain.
 *
 * CompilePrg turns one xHarbour source (m_sFileName) into its C file
 * (m_sOutPut, in the intermediate folder); CompileC turns a C file, the
 * project's own or one the xHarbour compiler wrote, into its object;
 * LinkProgram links every object of the project, with the xHarbour
 * libraries, into the program (m_sOutPut); a library project gets its
 * objects archived (lib<name>.a) or linked as a shared library
 * (lib<name>.so, compiled as position-independent code).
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
MEMVAR m_TargetType, m_ProjectLib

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
   cCmd := Opt( m_CompileLauncher ) + CDriver() + " -c -x c" + PicFlag() + " " + Opt( warnings ) + " " + Opt( optimize ) + " " + Opt( debug ) + " " + ;
           Opt( cflags ) + ListFlags( m_PreSetInclude, "-I" ) + ListFlags( m_PreSetDefines, "-D" ) + ;
           " " + Opt( filecflags ) + " " + QuoteArg( m_sFileName ) + " -o " + QuoteArg( m_sOutPut )
   RETURN execute( cCmd )

FUNCTION LinkProgram()
   PRIVATE aObjects, cCmd, i
   Status( "Linkando", ExtractFileName( m_sOutPut ) )
   aObjects := Project( "*.o" )
   IF TargetType() == "a"
      RETURN Archive( aObjects )
   ENDIF
   cCmd := CDriver() + iif( TargetType() == "so", " -shared", "" ) + " -o " + QuoteArg( m_sOutPut )
   FOR i := 1 TO Len( aObjects )
      cCmd += " " + QuoteArg( aObjects[ i ] )
   NEXT
   /* A shared library leaves the xHarbour libraries to the program that
      loads it. */
   IF TargetType() == "so"
      RETURN execute( cCmd + " " + Opt( debug ) + ListFlags( m_PreSetLib, "-L" ) + " " + Opt( ldflags ) )
   ENDIF
   cCmd += " " + Opt( debug ) + ListFlags( m_PreSetLib, "-L" ) + " " + Opt( ldflags ) + " " + Opt( libs ) + RunPaths()
   RETURN execute( cCmd )

/* What the link makes: "a" a static library, "so" a shared one, else a
   program. */
FUNCTION TargetType()
   RETURN Lower( AllTrim( Opt( m_TargetType ) ) )

/* A static library: the project's objects in an archive (made anew: the
   build links under a temporary name). The archiver of the C compiler's
   family (x86_64-w64-mingw32-gcc: x86_64-w64-mingw32-ar). */
FUNCTION Archive( aObjects )
   PRIVATE cCmd, i, cAr
   cAr := "ar"
   IF Right( CDriver(), 3 ) == "gcc"
      cAr := Left( CDriver(), Len( CDriver() ) - 3 ) + "ar"
   ENDIF
   cCmd := cAr + " rcs " + QuoteArg( m_sOutPut )
   FOR i := 1 TO Len( aObjects )
      cCmd += " " + QuoteArg( aObjects[ i ] )
   NEXT
   RETURN execute( cCmd )

/* Position-independent code, for the objects of a shared library. */
FUNCTION PicFlag()
   RETURN iif( TargetType() == "so", " -fPIC", "" )

/* The project's library folders, where a program finds the shared
   libraries of the project when it runs. */
FUNCTION RunPaths()
   RETURN ListFlags( Opt( m_ProjectLib ), "-Wl,-rpath," )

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
