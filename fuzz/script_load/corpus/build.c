/*
 * Build script compiled to C: Prepare checks the output folder variable,
 * Compile builds one command line through a helper, Link runs it.
 */

#include "hbvmpub.h"
#include "hbpcode.h"
#include "hbinit.h"

/* Declared ahead so the symbol table below can take each function's address before its body
   appears. */
HB_FUNC( PREPARE );
HB_FUNC( COMPILE );
HB_FUNC( MAKECMD );
HB_FUNC_STATIC( AUX );
HB_FUNC_EXTERN( QOUT );
HB_FUNC_EXTERN( EMPTY );

/* The byte code refers to symbols by their position here, counted from zero: PUSHSYMNEAR 2 is
   QOUT, and the two-byte index 1, 0 (low byte first) is COUTPUT. Reordering these entries breaks
   every function. */
HB_INIT_SYMBOLS_BEGIN( hb_vm_SymbolInit_BUILD )
{ "PREPARE", {HB_FS_PUBLIC | HB_FS_FIRST | HB_FS_LOCAL}, {HB_FUNCNAME( PREPARE )}, NULL },
{ "COUTPUT", {HB_FS_PUBLIC | HB_FS_MEMVAR}, {NULL}, NULL },
{ "QOUT", {HB_FS_PUBLIC}, {HB_FUNCNAME( QOUT )}, NULL },
{ "COMPILE", {HB_FS_PUBLIC | HB_FS_LOCAL}, {HB_FUNCNAME( COMPILE )}, NULL },
{ "CFILE", {HB_FS_PUBLIC | HB_FS_MEMVAR}, {NULL}, NULL },
{ "MAKECMD", {HB_FS_PUBLIC | HB_FS_LOCAL}, {HB_FUNCNAME( MAKECMD )}, NULL },
{ "CNAME", {HB_FS_PUBLIC | HB_FS_MEMVAR}, {NULL}, NULL },
{ "AUX", {HB_FS_STATIC | HB_FS_LOCAL}, {HB_FUNCNAME( AUX )}, NULL },
{ "LDEBUG", {HB_FS_PUBLIC | HB_FS_MEMVAR}, {NULL}, NULL },
HB_INIT_SYMBOLS_END( hb_vm_SymbolInit_BUILD )

#if defined(HB_PRAGMA_STARTUP)
   #pragma startup hb_vm_SymbolInit_BUILD
#endif

HB_FUNC( PREPARE )
{
   /* Prints "Prep. " joined to COUTPUT through QOUT, then returns whether COUTPUT differs from an
      empty string. PUSHSTRSHORT 7 counts the six characters plus the closing zero. */
   static const BYTE pcode[] =
   {
	HB_P_FRAME, 0, 0,	/* locals, params */
/* 00003 */ HB_P_BASELINE, 3, 0,	/* 3 */
	HB_P_PUSHSYMNEAR, 2,	/* QOUT */
	HB_P_PUSHNIL,
	HB_P_PUSHSTRSHORT, 7,	/* 6 */
	'P', 'r', 'e', 'p', '.', ' ', 0,
	HB_P_PUSHVARIABLE, 1, 0,	/* COUTPUT */
	HB_P_PLUS,
	HB_P_DOSHORT, 1,
/* 00023 */ HB_P_LINEOFFSET, 1,	/* 4 */
	HB_P_PUSHVARIABLE, 1, 0,	/* COUTPUT */
	HB_P_PUSHSTRSHORT, 1,	/* 0 */
	0,
	HB_P_NOTEQUAL,
	HB_P_RETVALUE,
	HB_P_ENDPROC
/* 00034 */
   };

   /* Runs the byte code against this module's symbol table. */
   hb_vmExecute( pcode, symbols );
}

HB_FUNC( COMPILE )
{
   /* Calls MAKECMD with CFILE as its single argument (FUNCTIONSHORT 1), stores the result in CNAME
      and returns it. */
   static const BYTE pcode[] =
   {
	HB_P_FRAME, 0, 0,	/* locals, params */
/* 00003 */ HB_P_BASELINE, 8, 0,	/* 8 */
	HB_P_PUSHSYMNEAR, 5,	/* MAKECMD */
	HB_P_PUSHNIL,
	HB_P_PUSHVARIABLE, 4, 0,	/* CFILE */
	HB_P_FUNCTIONSHORT, 1,
	HB_P_POPVARIABLE, 6, 0,	/* CNAME */
/* 00019 */ HB_P_LINEOFFSET, 1,	/* 9 */
	HB_P_PUSHVARIABLE, 6, 0,	/* CNAME */
	HB_P_RETVALUE,
	HB_P_ENDPROC
/* 00026 */
   };

   hb_vmExecute( pcode, symbols );
}

HB_FUNC( MAKECMD )
{
   /* FRAME 0, 1 declares one parameter, and PARAMETER 6, 0, 1 binds it to the memvar CNAME. The
      function returns "gcc -" + "c" + " " + CNAME, so "a.c" gives "gcc -c a.c". */
   static const BYTE pcode[] =
   {
	HB_P_FRAME, 0, 1,	/* locals, params */
	HB_P_PARAMETER, 6, 0, 1,	/* CNAME */
/* 00007 */ HB_P_BASELINE, 14, 0,	/* 14 */
	HB_P_PUSHSTRSHORT, 6,	/* 5 */
	'g', 'c', 'c', ' ', '-', 0,
	HB_P_PUSHSTRSHORT, 2,	/* 1 */
	'c', 0,
	HB_P_PLUS,
	HB_P_PUSHSTRSHORT, 2,	/* 1 */
	' ', 0,
	HB_P_PLUS,
	HB_P_PUSHVARIABLE, 6, 0,	/* CNAME */
	HB_P_PLUS,
	HB_P_RETVALUE,
	HB_P_ENDPROC
/* 00033 */
   };

   hb_vmExecute( pcode, symbols );
}

static HB_FUNC( AUX )
{
   /* Has no frame and only ends, so it returns nothing. */
   static const BYTE pcode[] =
   {
	HB_P_ENDPROC
   };

   hb_vmExecute( pcode, symbols );
}
