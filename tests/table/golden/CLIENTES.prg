/*
 * Declaração das variáveis, REPLACEs, e estrutura do arquivo: 
 * @FILE@
 * Gerado em 15/01/2027 08:00:00 via Vorn Studio v0.70
 */
LOCAL aField[2]
LOCAL m_NOME, m_IDADE

/*
 * Inicializa as variáveis com valores 'vazios'.
 */
m_NOME := Space(30)
m_IDADE := 0

/*
 * Preenche as variáveis com os valores dos campos
 */
IF ! CLIENTES->( Eof() )
   m_NOME := CLIENTES->NOME
   m_IDADE := CLIENTES->IDADE
ENDIF

/*
 * Grava os valores das variáveis no arquivo de dados
 */
IF CLIENTES->( RLock() )
   CLIENTES->NOME  := m_NOME
   CLIENTES->IDADE := m_IDADE
   COMMIT
   CLIENTES->( DbUnlock() )
ELSE
   Alert( "Registro em uso por outro usuario: os dados nao foram gravados." )
ENDIF

/*
 * Estrutura do arquivo: @FILE@
 */
   aField[1] := {"NOME" , "C", 30,  0}
   aField[2] := {"IDADE", "N",  3,  0}
   /*
    * Para recriar o DBF original, descomente as 3 proximas linhas.
    */
   * if .not. File("CLIENTES.DBF")
   *    DbCreate( "CLIENTES.DBF", aField )
   * endif

/*
 * Cria #DEFINEs especificas para os campos deste DBF
 */
#define FLD_NOME    1
#define FLD_IDADE   2

