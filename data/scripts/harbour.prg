/*
 * Build script of the Harbour + GCC toolchain.
 *
 * CompilePrg turns one Harbour source (m_sFileName) into its C file
 * (m_sOutPut, in the intermediate folder); CompileC turns a C file, the
 * project's own or one the Harbour compiler wrote, into its object;
 * LinkProgram links every object of the project, with the Harbour
 * libraries, into the program (m_sOutPut); a library project gets its
 * objects archived (lib<name>.a) or linked as a shared library
 * (lib<name>.so, compiled as position-independent code).
 * The options come from the project's compiler parameters and from the
 * preset (include and library folders, defines) and the version defines of
 * the preset's compiler (m_PresetConstants).
 * The same script builds Windows programs (m_TargetPlatform "win", the
 * MinGW-w64 toolchain): resource files compiled by windres, the Windows
 * libraries of Harbour and of the system, NAME.exe.
 */

MEMVAR m_sFileName, m_sOutPut, m_PathToOutput, m_bCompileAll
MEMVAR m_PreSetInclude, m_PreSetLib, m_PreSetDefines, m_PresetConstants
MEMVAR Compiler, m_CompileLauncher
MEMVAR hbwarnings, hbexit, hbcode, hbflags, hbmain, hbvm, hbrdd, hbnolibs
MEMVAR ccompiler, warnings, optimize, debug, cflags, ldflags, libs
MEMVAR fileprgflags, filecflags
MEMVAR m_bDebug, m_DebugFrontEnd
MEMVAR m_TargetType, m_ProjectLib, m_TargetPlatform
MEMVAR hbextralibs, wingui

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
           Opt( m_PresetConstants ) + " " + Opt( fileprgflags ) + iif( DebugBuild(), " -b", "" ) + ;
           " " + QuoteArg( "-o" + ExtractFilePath( m_sOutPut ) )
   RETURN execute( cCmd )

/* Whether this is the debug variant: the sources get line information
   (-b) and the program links the debugger's front end. */
FUNCTION DebugBuild()
   RETURN ValType( m_bDebug ) == "L" .AND. m_bDebug

/* The debugger's front end, compiled into the intermediate folder: its
   objects, each with a space before it; empty when a step fails. Its
   variables have names of their own: a script's variables are shared by
   name with the functions it calls. Only its
   error helper gets line information, so stepping never enters the rest. */
FUNCTION DebugObjects()
   PRIVATE aDbgNames, cDbgOut, nDbg, cDbgSource, cDbgC, cDbgObject, cDbgDir
   aDbgNames := { "vorndbg", "vorndbgerr" }
   cDbgDir := iif( Empty( m_PathToOutput ), ExtractFilePath( m_sOutPut ), m_PathToOutput )
   cDbgOut := ""
   FOR nDbg := 1 TO Len( aDbgNames )
      cDbgSource := m_DebugFrontEnd + "/" + aDbgNames[ nDbg ] + ".prg"
      cDbgC := cDbgDir + aDbgNames[ nDbg ] + ".c"
      cDbgObject := cDbgDir + aDbgNames[ nDbg ] + ".o"
      IF !execute( iif( Empty( Compiler ), "harbour", Compiler ) + " " + QuoteArg( cDbgSource ) + " -n -q0" + ;
                   iif( nDbg == 2, " -b", "" ) + ListFlags( m_PreSetInclude, "-I" ) + " " + QuoteArg( "-o" + cDbgDir ) )
         RETURN ""
      ENDIF
      IF !execute( CDriver() + " -c -x c " + Opt( optimize ) + ListFlags( m_PreSetInclude, "-I" ) + " " + ;
                   QuoteArg( cDbgC ) + " -o " + QuoteArg( cDbgObject ) )
         RETURN ""
      ENDIF
      cDbgOut += " " + QuoteArg( cDbgObject )
   NEXT
   RETURN cDbgOut

/* The preprocessor's output of m_sFileName (harbour -p<folder>), written
   beside m_sOutPut: the build's switches, folders and defines, no code (-s). */
FUNCTION PreprocessPrg()
   PRIVATE cCmd
   Status( "Pré-processando", ExtractFileName( m_sFileName ) )
   cCmd := iif( Empty( Compiler ), "harbour", Compiler ) + " " + QuoteArg( m_sFileName ) + " -n -q0 -s " + ;
           Opt( hbflags ) + ListFlags( m_PreSetInclude, "-I" ) + ListFlags( m_PreSetDefines, "-D" ) + ;
           Opt( m_PresetConstants ) + " " + Opt( fileprgflags ) + ;
           " " + QuoteArg( "-p" + ExtractFilePath( m_sOutPut ) )
   RETURN execute( cCmd )

/* A C file of the project, or the C file the Harbour compiler wrote (which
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

/* windres "x.rc" -O coff -o "x.o", the resource compiler of the C
   compiler's family, with the include folders (a .rc may include Harbour's
   or the project's headers). */
FUNCTION CompileRc()
   PRIVATE cCmd
   Status( "Compilando", ExtractFileName( m_sFileName ) )
   cCmd := ToolOfDriver( "windres" ) + ListFlags( m_PreSetInclude, "-I" ) + ListFlags( m_PreSetDefines, "-D" ) + ;
           " " + QuoteArg( m_sFileName ) + " -O coff -o " + QuoteArg( m_sOutPut )
   RETURN execute( cCmd )

/* Whether the program is built for Windows. */
FUNCTION ForWindows()
   RETURN Lower( AllTrim( Opt( m_TargetPlatform ) ) ) == "win"

/* A tool of the C compiler's family: x86_64-w64-mingw32-gcc gives
   x86_64-w64-mingw32-<cTool>; gcc gives <cTool>. */
FUNCTION ToolOfDriver( cTool )
   IF Right( CDriver(), 3 ) == "gcc"
      RETURN Left( CDriver(), Len( CDriver() ) - 3 ) + cTool
   ENDIF
   RETURN cTool

FUNCTION LinkProgram()
   PRIVATE aObjects, cCmd, i, cMainObj, cDebugObjs
   Status( "Linkando", ExtractFileName( m_sOutPut ) )
   aObjects := Project( "*.o" )
   IF TargetType() == "a"
      RETURN Archive( aObjects )
   ENDIF
   cCmd := CDriver() + iif( TargetType() == "so", " -shared", "" ) + " -o " + QuoteArg( m_sOutPut )
   FOR i := 1 TO Len( aObjects )
      cCmd += " " + QuoteArg( aObjects[ i ] )
   NEXT
   /* A shared library leaves the Harbour libraries to the program that
      loads it. */
   IF TargetType() == "so"
      RETURN execute( cCmd + " " + Opt( debug ) + ListFlags( m_PreSetLib, "-L" ) + " " + Opt( ldflags ) + " " + Opt( libs ) )
   ENDIF
   IF !Empty( Opt( hbmain ) )
      cMainObj := StartObject( AllTrim( hbmain ) )
      IF Empty( cMainObj )
         RETURN .F.
      ENDIF
      cCmd += " " + QuoteArg( cMainObj )
   ENDIF
   IF DebugBuild()
      cDebugObjs := DebugObjects()
      IF Empty( cDebugObjs )
         RETURN .F.
      ENDIF
      cCmd += cDebugObjs
   ENDIF
   IF ForWindows()
      cCmd += iif( AllTrim( Opt( wingui ) ) == "gui", " -mwindows", " -mconsole" ) + " " + Opt( debug ) + ;
              ListFlags( m_PreSetLib, "-L" ) + " " + Opt( ldflags ) + ExtraLibs() + " " + ;
              iif( Empty( Opt( libs ) ), WindowsLibs(), Opt( libs ) )
      RETURN execute( cCmd )
   ENDIF
   cCmd += " " + Opt( debug ) + ListFlags( m_PreSetLib, "-L" ) + " " + Opt( ldflags ) + " " + ;
           iif( Empty( Opt( libs ) ), HarbourLibs(), Opt( libs ) ) + RunPaths()
   RETURN execute( cCmd )

/* The terminal drivers a Windows program carries (the linker keeps only
   what something names): gtwin (the console's, Harbour's default on
   Windows), gtwvt and gtgui (windows), gtcgi and gtstd (plain output, which
   //GTCGI on the command line or HB_GT=cgi in the environment choose: a
   console program whose output is not a console, as under Wine in a
   pipe). A program that wants another default says so itself (REQUEST
   HB_GT_WVG_DEFAULT). */
FUNCTION GtRequests()
   PRIVATE cGtOut, aGts, nGt // names of its own, as ExtraLibs's
   cGtOut := ""
   aGts := { "gtwin", "HB_GT_WIN", "gtwvt", "HB_GT_WVT", "gtgui", "HB_GT_GUI", "gtcgi", "HB_GT_CGI", "gtstd", "HB_GT_STD" }
   FOR nGt := 1 TO Len( aGts ) STEP 2
      IF HasLib( aGts[ nGt ] ) .AND. !Omitted( aGts[ nGt ] )
         cGtOut += " -Wl,-u,HB_FUN_" + aGts[ nGt + 1 ]
      ENDIF
   NEXT
   RETURN cGtOut

/* "Bibliotecas extras" as -l flags: " -lhbwin -lgtwvg". (Names of its
   own: a script's variables are shared with the functions it calls.) */
FUNCTION ExtraLibs()
   PRIVATE cExtraOut, cExtraList, nExtraPos, cExtraName
   cExtraOut := ""
   cExtraList := AllTrim( StrTran( Opt( hbextralibs ), ";", " " ) )
   DO WHILE !Empty( cExtraList )
      nExtraPos := At( " ", cExtraList )
      IF nExtraPos == 0
         nExtraPos := Len( cExtraList ) + 1
      ENDIF
      cExtraName := AllTrim( Left( cExtraList, nExtraPos - 1 ) )
      IF !Empty( cExtraName )
         cExtraOut += " " + QuoteArg( "-l" + cExtraName )
      ENDIF
      cExtraList := AllTrim( SubStr( cExtraList, nExtraPos + 1 ) )
   ENDDO
   RETURN cExtraOut

/* The Windows program's libraries: Harbour's core ones that the LIB
   folders hold, with the Windows console driver (gtwin) and the window
   ones (gtwvt, gtgui), in one linker group, then the system libraries they
   use (what hbmk2 links for mingw64). */
FUNCTION WindowsLibs()
   PRIVATE aNames, cOut, i, cVM
   cVM := iif( Opt( hbvm ) == "hbvmmt" .AND. HasLib( "hbvmmt" ), "hbvmmt", "hbvm" )
   IF Opt( hbrdd ) == "nulrdd"
      aNames := { "hbextern", "hbdebug", cVM, "hbrtl", "hblang", "hbcpage", "gtcgi", "gtpca", "gtstd", ;
                  "gtwin", "gtwvt", "gtgui", "hbnulrdd", "hbmacro", "hbcplr", "hbpp", "hbcommon", "hbpcre", "hbzlib" }
   ELSE
      aNames := { "hbextern", "hbdebug", cVM, "hbrtl", "hblang", "hbcpage", "gtcgi", "gtpca", "gtstd", ;
                  "gtwin", "gtwvt", "gtgui", "hbrdd", "hbuddall", "hbusrrdd", "rddntx", "rddcdx", "rddnsx", ;
                  "rddfpt", "hbhsx", "hbsix", "hbmacro", "hbcplr", "hbpp", "hbcommon", "hbpcre", "hbzlib" }
   ENDIF
   cOut := ""
   FOR i := 1 TO Len( aNames )
      IF HasLib( aNames[ i ] ) .AND. !Omitted( aNames[ i ] )
         cOut += " -l" + aNames[ i ]
      ENDIF
   NEXT
   RETURN GtRequests() + " -Wl,--start-group" + cOut + " -Wl,--end-group" + ;
          " -lkernel32 -luser32 -lgdi32 -ladvapi32 -lws2_32 -liphlpapi -lwinspool -lcomctl32 -lcomdlg32" + ;
          " -lshell32 -luuid -lole32 -loleaut32 -lmpr -lwinmm -lmapi32 -limm32 -lmsimg32 -lwininet"

/* What the link makes: "a" a static library, "so" a shared one, else a
   program. */
FUNCTION TargetType()
   RETURN Lower( AllTrim( Opt( m_TargetType ) ) )

/* A static library: the project's objects in an archive (made anew: the
   build links under a temporary name). The archiver of the C compiler's
   family (x86_64-w64-mingw32-gcc: x86_64-w64-mingw32-ar). */
FUNCTION Archive( aObjects )
   PRIVATE cCmd, i, cAr
   cAr := ToolOfDriver( "ar" )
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

/* The object that makes the program start at cName: a C file, written in
   the intermediate folder and compiled, that names the function to the
   virtual machine before it starts (and links it in, so a wrong name is a
   link error, not a program that stops at start). Empty when it fails. */
FUNCTION StartObject( cName )
   PRIVATE cBase, cSource, cObject
   cName := Upper( cName )
   cBase := iif( Empty( m_PathToOutput ), ExtractFilePath( m_sOutPut ), m_PathToOutput + "/" ) + "vorn_start"
   cSource := cBase + ".c"
   cObject := cBase + ".o"
   IF !MemoWrit( cSource, { ;
         "/* Written by the build: the program starts at " + cName + ". */", ;
         '#include "hbapi.h"', ;
         '#include "hbinit.h"', ;
         "", ;
         "HB_FUNC_EXTERN( " + cName + " );", ;
         "", ;
         "void vorn_start_link( void )", ;
         "{", ;
         "   HB_FUNC_EXEC( " + cName + " );", ;
         "}", ;
         "", ;
         "HB_CALL_ON_STARTUP_BEGIN( vorn_start_init )", ;
         '   hb_vmSetLinkedMain( "' + cName + '" );', ;
         "HB_CALL_ON_STARTUP_END( vorn_start_init )", ;
         "", ;
         "#if defined( HB_PRAGMA_STARTUP )", ;
         "   #pragma startup vorn_start_init", ;
         "#elif defined( HB_DATASEG_STARTUP )", ;
         "   #define HB_DATASEG_BODY    HB_DATASEG_FUNC( vorn_start_init )", ;
         '   #include "hbiniseg.h"', ;
         "#endif" } )
      RETURN ""
   ENDIF
   IF !execute( CDriver() + " -c -x c " + Opt( optimize ) + ListFlags( m_PreSetInclude, "-I" ) + " " + ;
                QuoteArg( cSource ) + " -o " + QuoteArg( cObject ) )
      RETURN ""
   ENDIF
   RETURN cObject

/* The libraries of the Harbour installation the preset's LIB folders hold,
   in one linker group (their order then does not matter), and what they
   need of the system: a Harbour built without its own zlib or PCRE uses the
   system's. An installation with only the shared library links that. */
FUNCTION HarbourLibs()
   PRIVATE aNames, cOut, i, cVM
   cVM := iif( Opt( hbvm ) == "hbvmmt" .AND. HasLib( "hbvmmt" ), "hbvmmt", "hbvm" )
   IF Opt( hbrdd ) == "nulrdd"
      aNames := { "hbextern", "hbdebug", cVM, "hbrtl", "hblang", "hbcpage", "gtcgi", "gtpca", "gtstd", ;
                  "gttrm", "hbnulrdd", "hbmacro", "hbcplr", "hbpp", "hbcommon", "hbpcre", "hbzlib" }
   ELSE
      aNames := { "hbextern", "hbdebug", cVM, "hbrtl", "hblang", "hbcpage", "gtcgi", "gtpca", "gtstd", ;
                  "gttrm", "hbrdd", "hbuddall", "hbusrrdd", "rddntx", "rddcdx", "rddnsx", "rddfpt", "hbhsx", ;
                  "hbsix", "hbmacro", "hbcplr", "hbpp", "hbcommon", "hbpcre", "hbzlib" }
   ENDIF
   cOut := ""
   FOR i := 1 TO Len( aNames )
      IF HasLib( aNames[ i ] ) .AND. !Omitted( aNames[ i ] )
         cOut += " -l" + aNames[ i ]
      ENDIF
   NEXT
   IF Empty( cOut )
      IF HasLib( "harbour" )
         RETURN "-lharbour -lm -ldl -lpthread"
      ENDIF
      RETURN ""
   ENDIF
   cOut := "-Wl,--start-group" + cOut + " -Wl,--end-group"
   IF !HasLib( "hbzlib" )
      cOut += " -lz"
   ENDIF
   IF !HasLib( "hbpcre" )
      cOut += " -lpcre"
   ENDIF
   RETURN cOut + " -lm -ldl -lrt -lpthread"

/* Whether "Bibliotecas Harbour omitidas" names cName. */
FUNCTION Omitted( cName )
   RETURN " " + Lower( cName ) + " " $ " " + Lower( StrTran( Opt( hbnolibs ), ";", " " ) ) + " "

/* Whether one of the LIB folders holds lib<name>.a or lib<name>.so. */
FUNCTION HasLib( cName )
   PRIVATE cList, nPos, cDir
   cList := m_PreSetLib
   DO WHILE !Empty( cList )
      nPos := At( ";", cList )
      IF nPos == 0
         nPos := Len( cList ) + 1
      ENDIF
      cDir := AllTrim( Left( cList, nPos - 1 ) )
      IF !Empty( cDir ) .AND. ( File( cDir + "/lib" + cName + ".a" ) .OR. File( cDir + "/lib" + cName + ".so" ) )
         RETURN .T.
      ENDIF
      cList := SubStr( cList, nPos + 1 )
   ENDDO
   RETURN .F.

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
