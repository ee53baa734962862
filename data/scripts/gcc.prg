/*
 * Build script of the GCC toolchain.
 *
 * CompileC / CompileCpp turn one source (m_sFileName) into its object
 * (m_sOutPut); LinkProgram links every object of the project into the
 * program (m_sOutPut), or makes the library a library project names: the
 * objects archived (lib<name>.a) or linked as a shared library
 * (lib<name>.so, compiled as position-independent code). The options come from the project's compiler
 * parameters (warnings, optimize, debug, cflags, ldflags, libs) and from the
 * preset (include and library folders, defines).
 */

MEMVAR m_sFileName, m_sOutPut, m_PathToOutput, m_bCompileAll
MEMVAR m_PreSetInclude, m_PreSetLib, m_PreSetDefines
MEMVAR Compiler, m_CompileLauncher
MEMVAR warnings, optimize, debug, cflags, ldflags, libs, filecflags
MEMVAR m_TargetType, m_ProjectLib

FUNCTION Prepare()
   IF !Empty( m_PathToOutput )
      ForceDirectories( m_PathToOutput )
   ENDIF
   RETURN .T.

FUNCTION UnPrepare()
   RETURN .T.

FUNCTION CompileC()
   RETURN CompileWith( iif( Empty( Compiler ), "gcc", Compiler ), "c" )

FUNCTION CompileCpp()
   RETURN CompileWith( "g++", "c++" )

/* The language is named: the file may be the temporary copy of an editor's
   text (x.000), whose extension gcc would take for a linker input. */
FUNCTION CompileWith( cDriver, cLanguage )
   PRIVATE cCmd
   Status( "Compilando", ExtractFileName( m_sFileName ) )
   cCmd := Launcher() + cDriver + " -c -x " + cLanguage + PicFlag() + " " + Options() + ListFlags( m_PreSetInclude, "-I" ) + ;
           ListFlags( m_PreSetDefines, "-D" ) + " " + filecflags + ;
           " " + QuoteArg( m_sFileName ) + " -o " + QuoteArg( m_sOutPut )
   RETURN execute( cCmd )

/* The compile launcher (distcc, ccache) the build was given, with a space
   after it: in front of compiles only, the link stays on this machine. */
FUNCTION Launcher()
   RETURN iif( ValType( m_CompileLauncher ) == "C", m_CompileLauncher, "" )

FUNCTION LinkProgram()
   PRIVATE aObjects, cCmd, i, cDriver
   cDriver := iif( Empty( Compiler ), "gcc", Compiler )
   IF Len( Project( "*.cpp" ) ) > 0
      cDriver := "g++"
   ENDIF
   Status( "Linkando", ExtractFileName( m_sOutPut ) )
   aObjects := Project( "*.o" )
   IF TargetType() == "a"
      RETURN Archive( aObjects )
   ENDIF
   cCmd := cDriver + iif( TargetType() == "so", " -shared", "" ) + " -o " + QuoteArg( m_sOutPut )
   FOR i := 1 TO Len( aObjects )
      cCmd += " " + QuoteArg( aObjects[ i ] )
   NEXT
   cCmd += " " + debug + ListFlags( m_PreSetLib, "-L" ) + " " + ldflags + " " + libs + RunPaths()
   RETURN execute( cCmd )

/* The C compiler: the preset's, else gcc. */
FUNCTION CDriver()
   RETURN iif( Empty( Compiler ), "gcc", Compiler )

/* A variable's text; a variable the build left unset counts as empty. */
FUNCTION Opt( xValue )
   RETURN iif( ValType( xValue ) == "C", xValue, "" )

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

FUNCTION Options()
   RETURN warnings + " " + optimize + " " + debug + " " + cflags

/* " -Ia -Ib" from "a;b": every non-blank folder of a ";" list, with a flag. */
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
