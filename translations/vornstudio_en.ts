<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>CdxIndex</name>
    <message>
        <source>índice %1 danificado: página %2 fora do arquivo</source>
        <translation>index %1 damaged: page %2 outside the file</translation>
    </message>
    <message>
        <source>índice %1: erro de leitura na página %2</source>
        <translation>index %1: read error in page %2</translation>
    </message>
    <message>
        <source>índice %1 danificado: cabeçalho de tag fora do arquivo (%2)</source>
        <translation>index %1 damaged: tag header outside the file (%2)</translation>
    </message>
    <message>
        <source>índice %1 danificado: %2</source>
        <translation>index %1 damaged: %2</translation>
    </message>
    <message>
        <source>árvore funda demais</source>
        <translation>tree too deep</translation>
    </message>
    <message>
        <source>página %1 aparece duas vezes na árvore</source>
        <translation>page %1 appears twice in the tree</translation>
    </message>
    <message>
        <source>folha %1 com cabeçalho inválido</source>
        <translation>leaf %1 with an invalid header</translation>
    </message>
    <message>
        <source>folha %1 com chave fora da página</source>
        <translation>leaf %1 with a key outside the page</translation>
    </message>
    <message>
        <source>chaves demais</source>
        <translation>too many keys</translation>
    </message>
    <message>
        <source>página %1 com %2 chaves</source>
        <translation>page %1 with %2 keys</translation>
    </message>
    <message>
        <source>o índice %1 não pôde ser aberto: %2</source>
        <translation>index %1 could not be opened: %2</translation>
    </message>
    <message>
        <source>índice %1: tamanho de página inválido (%2)</source>
        <translation>index %1: invalid page length (%2)</translation>
    </message>
    <message>
        <source>índice %1: arquivos grandes não são lidos aqui</source>
        <translation>index %1: large files are not read here</translation>
    </message>
    <message>
        <source>índice %1: não é um CDX composto</source>
        <translation>index %1: not a compound CDX</translation>
    </message>
    <message>
        <source>índice %1: tag %2 com tamanho de chave inválido (%3)</source>
        <translation>index %1: tag %2 with an invalid key length (%3)</translation>
    </message>
    <message>
        <source>a chave tem caracteres que a página de código da tabela não tem</source>
        <translation>the key has characters the table&apos;s code page lacks</translation>
    </message>
    <message>
        <source>a chave do índice é numérica: &quot;%1&quot; não é um número</source>
        <translation>the index key is numeric: &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>a chave do índice é uma data: &quot;%1&quot; não é DD/MM/AAAA</source>
        <translation>the index key is a date: &quot;%1&quot; is not DD/MM/YYYY</translation>
    </message>
    <message>
        <source>a chave %1 não é avaliada aqui; a tag não é pesquisada</source>
        <translation>the key %1 is not evaluated here; the tag is not sought</translation>
    </message>
    <message>
        <source>a chave %1 tem %2 bytes nesta tabela e a tag diz %3</source>
        <translation>the key %1 has %2 bytes in this table and the tag says %3</translation>
    </message>
    <message>
        <source>o índice %1 está bloqueado por outro programa</source>
        <translation>index %1 is locked by another program</translation>
    </message>
    <message>
        <source>a tag %1 não pode ser mantida: %2</source>
        <translation>tag %1 cannot be kept: %2</translation>
    </message>
    <message>
        <source>a condição FOR %1 não é lógica</source>
        <translation>the FOR condition %1 is not logical</translation>
    </message>
    <message>
        <source>a chave %1 mudou de tipo</source>
        <translation>the key %1 changed its type</translation>
    </message>
    <message>
        <source>o índice %1 não pode ser mantido: %2</source>
        <translation>index %1 cannot be kept: %2</translation>
    </message>
    <message>
        <source>erro de gravação no índice %1: %2</source>
        <translation>write error in index %1: %2</translation>
    </message>
    <message>
        <source>chave longa demais para uma folha</source>
        <translation>key too long for a leaf</translation>
    </message>
    <message>
        <source>índice %1 danificado: lista de páginas livres inválida</source>
        <translation>index %1 is damaged: invalid list of free pages</translation>
    </message>
    <message>
        <source>índice %1: erro de leitura no cabeçalho</source>
        <translation>index %1: read error in the header</translation>
    </message>
    <message>
        <source>o índice %1 ficaria grande demais para o formato CDX</source>
        <translation>index %1 would grow too large for the CDX format</translation>
    </message>
</context>
<context>
    <name>ChildProcess</name>
    <message>
        <source>Erro: </source>
        <translation>Error: </translation>
    </message>
</context>
<context>
    <name>CompileStatus</name>
    <message>
        <source>Preparando compilação....</source>
        <translation>Preparing the build....</translation>
    </message>
    <message>
        <source>Concluído.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Compilando</source>
        <translation>Compiling</translation>
    </message>
    <message>
        <source>Linkando</source>
        <translation>Linking</translation>
    </message>
    <message>
        <source>Pré-processando</source>
        <translation>Preprocessing</translation>
    </message>
</context>
<context>
    <name>CompilerDefinition</name>
    <message>
        <source>O script de compilação &quot;%1&quot; está com problemas, pois não possui nenhum arquivo anexado à ele com as devidas funções para processamento e por isto não é válido para compilar e/ou linkar este projeto! Verifique o script XML e os arquivos anexos à ele para corrigir o problema.</source>
        <translation>The build script &quot;%1&quot; has problems: no file with the processing functions is attached to it, so it is not valid for compiling and/or linking this project! Check the XML script and its attached files to correct the problem.</translation>
    </message>
    <message>
        <source>O script de compilação &quot;%1&quot; está vinculado ao arquivo &quot;%2&quot; que não foi encontrado no sistema.</source>
        <translation>The build script &quot;%1&quot; is linked to the file &quot;%2&quot;, which was not found on the system.</translation>
    </message>
    <message>
        <source>O script de compilação &quot;%1&quot; está com problemas, consulte o PAINEL de mensagens na parte inferior da janela principal para obter detalhes sobre o ocorrido.</source>
        <translation>The build script &quot;%1&quot; has problems; see the messages PANEL at the bottom of the main window for details of what happened.</translation>
    </message>
</context>
<context>
    <name>CompilerList</name>
    <message>
        <source>Arquivo não encontrado: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>Não foi possível ler %1: %2</source>
        <translation>Could not read %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
</context>
<context>
    <name>ComponentProperties</name>
    <message>
        <source>Estilo de fonte inválido: &quot;%1&quot; (use fsBold, fsItalic, fsUnderline, fsStrikeOut)</source>
        <translation>Invalid font style: &quot;%1&quot; (use fsBold, fsItalic, fsUnderline, fsStrikeOut)</translation>
    </message>
    <message>
        <source>Valor inválido para %1: &quot;%2&quot; não é um número inteiro</source>
        <translation>Invalid value for %1: &quot;%2&quot; is not an integer</translation>
    </message>
    <message>
        <source>%1 é somente leitura</source>
        <translation>%1 is read-only</translation>
    </message>
    <message>
        <source>Valor inválido para %1: &quot;%2&quot; (valores aceitos: %3)</source>
        <translation>Invalid value for %1: &quot;%2&quot; (accepted values: %3)</translation>
    </message>
    <message>
        <source>Valor inválido para %1: %2</source>
        <translation>Invalid value for %1: %2</translation>
    </message>
    <message>
        <source>Nenhum objeto selecionado</source>
        <translation>No object selected</translation>
    </message>
    <message>
        <source>Um mesmo ID não pode ser dado a vários componentes</source>
        <translation>The same ID cannot be given to several components</translation>
    </message>
    <message>
        <source>informe uma cor (um nome, #rrggbb ou r,g,b)</source>
        <translation>give a colour (a name, #rrggbb or r,g,b)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma cor hexadecimal (#rrggbb)</source>
        <translation>&quot;%1&quot; is not a hexadecimal colour (#rrggbb)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; tem mais de três partes (use r,g,b)</source>
        <translation>&quot;%1&quot; has more than three parts (use r,g,b)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma cor (um nome, #rrggbb ou r,g,b)</source>
        <translation>&quot;%1&quot; is not a colour (a name, #rrggbb or r,g,b)</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: cada parte da cor vai de 0 a 255</source>
        <translation>&quot;%1&quot;: each part of the colour goes from 0 to 255</translation>
    </message>
    <message>
        <source>O ID de um componente não pode ficar vazio</source>
        <translation>A component&apos;s ID cannot be empty</translation>
    </message>
    <message>
        <source>(sem texto)</source>
        <translation>(no text)</translation>
    </message>
    <message>
        <source>Lista de Valores</source>
        <translation>List of Values</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nome de componente válido</source>
        <translation>&quot;%1&quot; is not a valid component name</translation>
    </message>
    <message>
        <source>Já existe um componente chamado &quot;%1&quot;</source>
        <translation>There is already a component named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Nenhum membro selecionado</source>
        <translation>No member selected</translation>
    </message>
    <message>
        <source>Nenhuma lista vinculada atualmente!</source>
        <translation>No list currently linked!</translation>
    </message>
</context>
<context>
    <name>Dbf</name>
    <message>
        <source>é uma pasta</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>não é um arquivo comum</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>Numérico</source>
        <translation>Numeric</translation>
    </message>
    <message>
        <source>Lógico</source>
        <translation>Logical</translation>
    </message>
    <message>
        <source>arquivo de memos (%1) não encontrado</source>
        <translation>memo file (%1) not found</translation>
    </message>
    <message>
        <source>arquivo de memos %1 não pôde ser aberto: %2</source>
        <translation>memo file %1 could not be opened: %2</translation>
    </message>
    <message>
        <source>arquivo de memos não encontrado</source>
        <translation>memo file not found</translation>
    </message>
    <message>
        <source>erro de leitura no cabeçalho</source>
        <translation>read error in the header</translation>
    </message>
    <message>
        <source>arquivo curto demais para uma tabela DBF (%1 bytes)</source>
        <translation>file too short for a DBF table (%1 bytes)</translation>
    </message>
    <message>
        <source>não é uma tabela DBF conhecida (versão %1)</source>
        <translation>not a known DBF table (version %1)</translation>
    </message>
    <message>
        <source>tamanho do cabeçalho inválido (%1)</source>
        <translation>invalid header length (%1)</translation>
    </message>
    <message>
        <source>o cabeçalho (%1 bytes) é maior que o arquivo (%2 bytes)</source>
        <translation>the header (%1 bytes) is larger than the file (%2 bytes)</translation>
    </message>
    <message>
        <source>tamanho do registro inválido (0)</source>
        <translation>invalid record length (0)</translation>
    </message>
    <message>
        <source>descritor de campo %1 ultrapassa o cabeçalho</source>
        <translation>field descriptor %1 goes past the header</translation>
    </message>
    <message>
        <source>o campo %1 (%2) ultrapassa o tamanho do registro (%3)</source>
        <translation>field %1 (%2) goes past the record length (%3)</translation>
    </message>
    <message>
        <source>cabeçalho sem descritores de campos</source>
        <translation>header without field descriptors</translation>
    </message>
    <message>
        <source>arquivo de memos curto demais ou ilegível</source>
        <translation>memo file too short or unreadable</translation>
    </message>
    <message>
        <source>arquivo de memos com tamanho de bloco inválido (0)</source>
        <translation>memo file with an invalid block size (0)</translation>
    </message>
    <message>
        <source>registro %1 inexistente</source>
        <translation>record %1 does not exist</translation>
    </message>
    <message>
        <source>erro de leitura no registro %1</source>
        <translation>read error in record %1</translation>
    </message>
    <message>
        <source>registro %1 além do fim do arquivo</source>
        <translation>record %1 past the end of the file</translation>
    </message>
    <message>
        <source>sem arquivo de memos</source>
        <translation>no memo file</translation>
    </message>
    <message>
        <source>bloco de memo %1 fora do arquivo de memos</source>
        <translation>memo block %1 outside the memo file</translation>
    </message>
    <message>
        <source>erro de leitura no arquivo de memos</source>
        <translation>read error in the memo file</translation>
    </message>
    <message>
        <source>memo no bloco %1 com tamanho inválido (%2)</source>
        <translation>memo in block %1 with an invalid size (%2)</translation>
    </message>
    <message>
        <source>memo no bloco %1 maior que o limite</source>
        <translation>memo in block %1 larger than the limit</translation>
    </message>
    <message>
        <source>(memo ilegível: número de bloco inválido)</source>
        <translation>(unreadable memo: invalid block number)</translation>
    </message>
    <message>
        <source>(memo ilegível: %1)</source>
        <translation>(unreadable memo: %1)</translation>
    </message>
    <message>
        <source>(binário, %1 bytes)</source>
        <translation>(binary, %1 bytes)</translation>
    </message>
    <message>
        <source>(data e hora inválida)</source>
        <translation>(invalid date and time)</translation>
    </message>
    <message>
        <source>Caractere</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Data e Hora</source>
        <translation>Date and Time</translation>
    </message>
    <message>
        <source>Memorando</source>
        <translation>Memo</translation>
    </message>
</context>
<context>
    <name>DbfKeyProgram</name>
    <message>
        <source>texto sem fim na expressão</source>
        <translation>text without an end in the expression</translation>
    </message>
    <message>
        <source>o alias %1 não é o da tabela</source>
        <translation>the alias %1 is not the table&apos;s</translation>
    </message>
    <message>
        <source>falta o nome do campo depois de &quot;-&gt;&quot;</source>
        <translation>field name missing after &quot;-&gt;&quot;</translation>
    </message>
    <message>
        <source>a função %1() não é avaliada aqui</source>
        <translation>function %1() is not evaluated here</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é entendido na expressão</source>
        <translation>&quot;%1&quot; is not understood in the expression</translation>
    </message>
    <message>
        <source>tipos errados em %1()</source>
        <translation>wrong types in %1()</translation>
    </message>
    <message>
        <source>%1() de um número calculado sem largura conhecida; dê a largura e os decimais</source>
        <translation>%1() of a computed number whose width is not known; give the width and the decimals</translation>
    </message>
    <message>
        <source>largura inválida em %1()</source>
        <translation>invalid width in %1()</translation>
    </message>
    <message>
        <source>expressão longa demais</source>
        <translation>expression too long</translation>
    </message>
    <message>
        <source>a expressão termina antes do fim</source>
        <translation>the expression ends too early</translation>
    </message>
    <message>
        <source>o texto &quot;%1&quot; não cabe na página de código da tabela</source>
        <translation>the text &quot;%1&quot; does not fit the table&apos;s code page</translation>
    </message>
    <message>
        <source>a expressão não é entendida</source>
        <translation>the expression is not understood</translation>
    </message>
    <message>
        <source>%1 não é um campo da tabela</source>
        <translation>%1 is not a field of the table</translation>
    </message>
    <message>
        <source>o campo %1 (%2) não é avaliado aqui</source>
        <translation>field %1 (%2) is not evaluated here</translation>
    </message>
    <message>
        <source>expressão vazia</source>
        <translation>empty expression</translation>
    </message>
    <message>
        <source>registro curto demais</source>
        <translation>record too short</translation>
    </message>
    <message>
        <source>a expressão não dá um valor</source>
        <translation>the expression gives no value</translation>
    </message>
    <message>
        <source>a expressão tem um caractere de controle</source>
        <translation>the expression has a control character</translation>
    </message>
    <message>
        <source>data fora do intervalo em DTOS()</source>
        <translation>date out of range in DTOS()</translation>
    </message>
</context>
<context>
    <name>DbfStructure</name>
    <message>
        <source>campo %1: %2</source>
        <translation>field %1: %2</translation>
    </message>
    <message>
        <source>o tamanho de um campo caractere vai de 1 a 255</source>
        <translation>a character field is 1 to 255 long</translation>
    </message>
    <message>
        <source>o tamanho de um campo numérico vai de 1 a 20</source>
        <translation>a numeric field is 1 to 20 long</translation>
    </message>
    <message>
        <source>decimais inválidas (%1 num campo de %2)</source>
        <translation>invalid decimals (%1 in a field of %2)</translation>
    </message>
    <message>
        <source>um campo do tipo %1 tem tamanho %2</source>
        <translation>a field of type %1 is %2 long</translation>
    </message>
    <message>
        <source>tipo %1 desconhecido (use C, N, F, D, L ou M)</source>
        <translation>unknown type %1 (use C, N, F, D, L or M)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é uma descrição de campo (NOME:TIPO:TAMANHO:DECIMAIS)</source>
        <translation>&quot;%1&quot; is not a field description (NAME:TYPE:LENGTH:DECIMALS)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nome de campo</source>
        <translation>&quot;%1&quot; is not a field name</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: use NOME=NOVO</source>
        <translation>&quot;%1&quot;: use NAME=NEW</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nome de campo (até 10 letras, algarismos e _, começando por letra)</source>
        <translation>&quot;%1&quot; is not a field name (up to 10 letters, digits and _, starting with a letter)</translation>
    </message>
    <message>
        <source>campo %1: falta o tamanho</source>
        <translation>field %1: the length is missing</translation>
    </message>
    <message>
        <source>tabelas Visual FoxPro não têm a estrutura mudada aqui</source>
        <translation>the structure of Visual FoxPro tables is not changed here</translation>
    </message>
    <message>
        <source>cabeçalho da tabela curto demais</source>
        <translation>the table&apos;s header is too short</translation>
    </message>
    <message>
        <source>a tabela tem campos escondidos; a estrutura não é mudada aqui</source>
        <translation>the table has hidden fields; its structure is not changed here</translation>
    </message>
    <message>
        <source>a tabela não tem o campo %1</source>
        <translation>the table has no field %1</translation>
    </message>
    <message>
        <source>a tabela já tem um campo %1</source>
        <translation>the table already has a field %1</translation>
    </message>
    <message>
        <source>campo %1: a tabela não tem arquivo de memos; um campo memo não é incluído aqui</source>
        <translation>field %1: the table has no memo file; a memo field is not added here</translation>
    </message>
    <message>
        <source>campo %1: um campo memo não muda de tipo, nem outro se torna memo</source>
        <translation>field %1: a memo field does not change type, nor does another become a memo</translation>
    </message>
    <message>
        <source>campo %1: o tipo %2 não é convertido aqui</source>
        <translation>field %1: type %2 is not converted here</translation>
    </message>
    <message>
        <source>a tabela ficaria sem campos</source>
        <translation>the table would have no fields</translation>
    </message>
    <message>
        <source>campos demais (%1)</source>
        <translation>too many fields (%1)</translation>
    </message>
    <message>
        <source>o registro ficaria com %1 bytes</source>
        <translation>the record would be %1 bytes long</translation>
    </message>
    <message>
        <source>registro %1: o texto do campo %2 tem %3 caracteres e o campo novo %4; nada foi mudado</source>
        <translation>record %1: the text of field %2 has %3 characters and the new field %4; nothing was changed</translation>
    </message>
    <message>
        <source>registro %1: o valor &quot;%2&quot; do campo %3 não serve ao campo novo: %4; nada foi mudado</source>
        <translation>record %1: the value &quot;%2&quot; of field %3 does not suit the new field: %4; nothing was changed</translation>
    </message>
</context>
<context>
    <name>DbfTransfer</name>
    <message>
        <source>sem a linha de nomes dos campos</source>
        <translation>no line of field names</translation>
    </message>
    <message>
        <source>a tabela não tem o campo %1</source>
        <translation>the table has no field %1</translation>
    </message>
    <message>
        <source>a linha %1 tem %2 valores e a primeira tem %3</source>
        <translation>line %1 has %2 values and the first one has %3</translation>
    </message>
    <message>
        <source>linha %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>a cópia de segurança %1 já existe</source>
        <translation>the backup %1 already exists</translation>
    </message>
    <message>
        <source>a cópia de %1 não pôde ser gravada</source>
        <translation>the copy of %1 could not be written</translation>
    </message>
    <message>
        <source>%1 (a tabela como era está em %2, os índices em *.bak)</source>
        <translation>%1 (the table as it was is in %2, the indexes in *.bak)</translation>
    </message>
</context>
<context>
    <name>DbfWriter</name>
    <message>
        <source>é uma pasta</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>não pôde ser aberta para gravação: %1</source>
        <translation>could not be opened for writing: %1</translation>
    </message>
    <message>
        <source>não é um arquivo comum</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>a tabela está aberta em modo exclusivo por outro programa</source>
        <translation>the table is open in exclusive mode by another program</translation>
    </message>
    <message>
        <source>arquivo de memos (%1) não encontrado</source>
        <translation>memo file (%1) not found</translation>
    </message>
    <message>
        <source>arquivo de memos %1 não pôde ser aberto para gravação: %2</source>
        <translation>memo file %1 could not be opened for writing: %2</translation>
    </message>
    <message>
        <source>o arquivo de memos está aberto em modo exclusivo por outro programa</source>
        <translation>the memo file is open in exclusive mode by another program</translation>
    </message>
    <message>
        <source>o cabeçalho indica %1 registros e o arquivo tem %2; a tabela não é alterada</source>
        <translation>the header says %1 records and the file has %2; the table is not changed</translation>
    </message>
    <message>
        <source>os campos ultrapassam o tamanho do registro</source>
        <translation>the fields go past the record length</translation>
    </message>
    <message>
        <source>o campo %1 não aceita .NULL.</source>
        <translation>field %1 does not accept .NULL.</translation>
    </message>
    <message>
        <source>o valor do campo %1 tem caracteres que a página de código %2 não tem</source>
        <translation>the value of field %1 has characters that code page %2 lacks</translation>
    </message>
    <message>
        <source>o valor do campo %1 tem %2 caracteres; o campo tem %3</source>
        <translation>the value of field %1 has %2 characters; the field has %3</translation>
    </message>
    <message>
        <source>o campo %1 não tem onde guardar o tamanho do valor</source>
        <translation>field %1 has no place to keep the value&apos;s length</translation>
    </message>
    <message>
        <source>o campo %1 é numérico: &quot;%2&quot; não é um número (use o ponto nas decimais)</source>
        <translation>field %1 is numeric: &quot;%2&quot; is not a number (use a point for decimals)</translation>
    </message>
    <message>
        <source>o campo %1 aceita %2 casas decimais</source>
        <translation>field %1 takes %2 decimal places</translation>
    </message>
    <message>
        <source>o valor %1 não cabe no campo %2 (%3 posições, %4 decimais)</source>
        <translation>the value %1 does not fit field %2 (%3 positions, %4 decimals)</translation>
    </message>
    <message>
        <source>o campo %1 é lógico: use .T. ou .F.</source>
        <translation>field %1 is logical: use .T. or .F.</translation>
    </message>
    <message>
        <source>o campo %1 é uma data binária, não editada aqui</source>
        <translation>field %1 is a binary date, not edited here</translation>
    </message>
    <message>
        <source>o campo %1 é uma data: &quot;%2&quot; não é uma data DD/MM/AAAA</source>
        <translation>field %1 is a date: &quot;%2&quot; is not a DD/MM/YYYY date</translation>
    </message>
    <message>
        <source>o campo %1 é inteiro de 32 bits: &quot;%2&quot; não cabe</source>
        <translation>field %1 is a 32-bit integer: &quot;%2&quot; does not fit</translation>
    </message>
    <message>
        <source>o valor %1 não cabe no campo %2</source>
        <translation>the value %1 does not fit field %2</translation>
    </message>
    <message>
        <source>o campo %1 é data e hora: &quot;%2&quot; não é DD/MM/AAAA HH:MM:SS</source>
        <translation>field %1 is a date and time: &quot;%2&quot; is not DD/MM/YYYY HH:MM:SS</translation>
    </message>
    <message>
        <source>o campo %1 (%2) não é editado aqui</source>
        <translation>field %1 (%2) is not edited here</translation>
    </message>
    <message>
        <source>a tabela não tem o campo %1</source>
        <translation>the table has no field %1</translation>
    </message>
    <message>
        <source>o campo %1 é memo e a tabela não tem arquivo de memos: %2</source>
        <translation>field %1 is a memo and the table has no memo file: %2</translation>
    </message>
    <message>
        <source>o memo do campo %1 não pode conter o caractere 0x1A (fim de memo)</source>
        <translation>the memo of field %1 cannot hold the character 0x1A (end of memo)</translation>
    </message>
    <message>
        <source>erro de gravação em %1: %2</source>
        <translation>write error in %1: %2</translation>
    </message>
    <message>
        <source>o arquivo de memos está bloqueado por outro programa; tente de novo</source>
        <translation>the memo file is locked by another program; try again</translation>
    </message>
    <message>
        <source>arquivo de memos curto demais ou ilegível</source>
        <translation>memo file too short or unreadable</translation>
    </message>
    <message>
        <source>arquivo de memos com tamanho de bloco inválido</source>
        <translation>memo file with an invalid block size</translation>
    </message>
    <message>
        <source>o arquivo de memos indica o próximo bloco livre (%1) dentro dos dados; não é alterado</source>
        <translation>the memo file gives its next free block (%1) inside its data; it is not changed</translation>
    </message>
    <message>
        <source>o arquivo de memos está cheio</source>
        <translation>the memo file is full</translation>
    </message>
    <message>
        <source>o número do bloco de memo não cabe no campo %1</source>
        <translation>the memo block number does not fit field %1</translation>
    </message>
    <message>
        <source>o registro %1 está bloqueado por outro programa (esperei %2 s); nada foi gravado</source>
        <translation>record %1 is locked by another program (waited %2 s); nothing was written</translation>
    </message>
    <message>
        <source>o cabeçalho da tabela está bloqueado por outro programa; nada foi gravado</source>
        <translation>the table&apos;s header is locked by another program; nothing was written</translation>
    </message>
    <message>
        <source>a tabela não está aberta</source>
        <translation>the table is not open</translation>
    </message>
    <message>
        <source>registro %1 inexistente (a tabela tem %2)</source>
        <translation>record %1 does not exist (the table has %2)</translation>
    </message>
    <message>
        <source>a tabela tem campos de numeração automática; registros não são incluídos aqui</source>
        <translation>the table has auto-increment fields; records are not appended here</translation>
    </message>
    <message>
        <source>%1: só índices NTX são lidos aqui</source>
        <translation>%1: only NTX indexes are read here</translation>
    </message>
    <message>
        <source>a tabela tem o índice de produção %1, que ainda não é mantido aqui; nada é gravado</source>
        <translation>the table has the production index %1, which is not kept here yet; nothing is written</translation>
    </message>
    <message>
        <source>o campo %1 tem tamanho inválido (%2)</source>
        <translation>field %1 has an invalid length (%2)</translation>
    </message>
    <message>
        <source>a tabela está aberta por outro programa; esta operação precisa dela só para si</source>
        <translation>the table is open in another program; this operation needs it alone</translation>
    </message>
    <message>
        <source>o pack precisa da tabela aberta só para si</source>
        <translation>the pack needs the table opened alone</translation>
    </message>
    <message>
        <source>erro de leitura em %1</source>
        <translation>read error in %1</translation>
    </message>
    <message>
        <source>a cópia de segurança %1 não pôde ser gravada: %2</source>
        <translation>the backup %1 could not be written: %2</translation>
    </message>
    <message>
        <source>erro de gravação em %1 (a cópia de segurança %2 tem a tabela como era): %3</source>
        <translation>write error in %1 (the backup %2 has the table as it was): %3</translation>
    </message>
    <message>
        <source>aspas abertas até o fim do arquivo (desde a linha %1)</source>
        <translation>quotes left open to the end of the file (since line %1)</translation>
    </message>
    <message>
        <source>a mudança de estrutura precisa da tabela aberta só para si</source>
        <translation>a structure change needs the table to itself</translation>
    </message>
</context>
<context>
    <name>DebugSession</name>
    <message>
        <source>foi terminado por um sinal</source>
        <translation>was ended by a signal</translation>
    </message>
    <message>
        <source>terminou com o código de saída %1</source>
        <translation>ended with exit code %1</translation>
    </message>
    <message>
        <source>Um programa já está em depuração.</source>
        <translation>A program is being debugged already.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta do depurador em %1: %2</source>
        <translation>Cannot make the debugger&apos;s folder in %1: %2</translation>
    </message>
    <message>
        <source>O caminho do soquete do depurador é longo demais: %1</source>
        <translation>The debugger&apos;s socket path is too long: %1</translation>
    </message>
    <message>
        <source>Não foi possível abrir o soquete do depurador %1: %2</source>
        <translation>Cannot open the debugger&apos;s socket %1: %2</translation>
    </message>
    <message>
        <source>O programa não pôde ser iniciado.</source>
        <translation>The program could not be started.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar %1: %2</source>
        <translation>Cannot start %1: %2</translation>
    </message>
    <message>
        <source>O terminal %1 antes de o programa se conectar ao depurador.</source>
        <translation>The terminal %1 before the program connected to the debugger.</translation>
    </message>
    <message>
        <source>O programa %1 antes de se conectar ao depurador: ele foi compilado para depuração (com a interface do depurador)?</source>
        <translation>The program %1 before it connected to the debugger: is it a debug build (with the debugger&apos;s front end linked in)?</translation>
    </message>
    <message>
        <source>O programa não se conectou ao depurador em %1 s: ele foi compilado para depuração (com a interface do depurador)?</source>
        <translation>The program did not connect to the debugger within %1 s: is it a debug build (with the debugger&apos;s front end linked in)?</translation>
    </message>
    <message>
        <source>O programa se conectou, mas não parou no seu início.</source>
        <translation>The program connected but never stopped at its start.</translation>
    </message>
    <message>
        <source>O programa %1.</source>
        <translation>The program %1.</translation>
    </message>
    <message>
        <source>Nenhum programa está em depuração.</source>
        <translation>No program is being debugged.</translation>
    </message>
    <message>
        <source>O canal do depurador com o programa foi interrompido.</source>
        <translation>The debugger&apos;s channel to the program is broken.</translation>
    </message>
    <message>
        <source>O programa terminou antes de responder.</source>
        <translation>The program ended before it answered.</translation>
    </message>
    <message>
        <source>O programa não respondeu em %1 s (ele está em execução e não chega a uma linha de um fonte depurado).</source>
        <translation>The program did not answer within %1 s (it runs and does not reach a line of a debugged source).</translation>
    </message>
    <message>
        <source>O programa não parou em %1 s.</source>
        <translation>The program did not stop within %1 s.</translation>
    </message>
    <message>
        <source>A depuração foi cancelada antes de o programa se conectar.</source>
        <translation>Debugging was cancelled before the program connected.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta do depurador em 127.0.0.1: %1</source>
        <translation>Could not open the debugger&apos;s port on 127.0.0.1: %1</translation>
    </message>
</context>
<context>
    <name>DiffReport</name>
    <message>
        <source>Relatório de diferenças - </source>
        <translation>Differences report - </translation>
    </message>
    <message>
        <source>Arquivo 1: &quot;</source>
        <translation>File 1: &quot;</translation>
    </message>
    <message>
        <source>Arquivo 2: &quot;</source>
        <translation>File 2: &quot;</translation>
    </message>
    <message>
        <source>Linhas adicionadas na linha </source>
        <translation>Lines added at line </translation>
    </message>
    <message>
        <source>Linhas modificadas na linha </source>
        <translation>Lines modified at line </translation>
    </message>
    <message>
        <source>Linhas excluídas na linha </source>
        <translation>Lines deleted at line </translation>
    </message>
</context>
<context>
    <name>EditorSearch</name>
    <message>
        <source>Texto não encontrado:&quot;%1&quot;</source>
        <translation>Text not found: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Não localizado!</source>
        <translation>Not found!</translation>
    </message>
</context>
<context>
    <name>Exporter</name>
    <message>
        <source>Não foi possível gravar %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
</context>
<context>
    <name>ExternalTools</name>
    <message>
        <source>o arquivo da aba ativa, com a pasta</source>
        <translation>the active tab&apos;s file, with its folder</translation>
    </message>
    <message>
        <source>a pasta desse arquivo</source>
        <translation>that file&apos;s folder</translation>
    </message>
    <message>
        <source>o nome do arquivo, com a extensão</source>
        <translation>the file&apos;s name, with its extension</translation>
    </message>
    <message>
        <source>o nome do arquivo, sem a extensão</source>
        <translation>the file&apos;s name, without its extension</translation>
    </message>
    <message>
        <source>a linha do cursor</source>
        <translation>the cursor&apos;s line</translation>
    </message>
    <message>
        <source>a coluna do cursor</source>
        <translation>the cursor&apos;s column</translation>
    </message>
    <message>
        <source>a palavra sob o cursor</source>
        <translation>the word under the cursor</translation>
    </message>
    <message>
        <source>o texto selecionado</source>
        <translation>the selected text</translation>
    </message>
    <message>
        <source>o arquivo do projeto atual</source>
        <translation>the current project&apos;s file</translation>
    </message>
    <message>
        <source>a pasta do projeto</source>
        <translation>the project&apos;s folder</translation>
    </message>
    <message>
        <source>o programa gerado pelo projeto</source>
        <translation>the program the project builds</translation>
    </message>
</context>
<context>
    <name>FileFilters</name>
    <message>
        <source>Todos os arquivos suportados (*.prg, *.c, *.cc, *.cpp, *.ch, *.h, *.hpp, *.rc, *.txt, *.htm, *.Sarp, *.dbf, *.Vorn)|*.prg; *.c; *.cc; *.cpp; *.ch; *.h; *.hpp; *.bat; *.txt; *.mmk; *.html; *.htm; *.Sarp; *.rc; *.res; *.obj; *.lib; *.dbf; *.Vorn</source>
        <translation>All supported files (*.prg, *.c, *.cc, *.cpp, *.ch, *.h, *.hpp, *.rc, *.txt, *.htm, *.Sarp, *.dbf, *.Vorn)|*.prg; *.c; *.cc; *.cpp; *.ch; *.h; *.hpp; *.bat; *.txt; *.mmk; *.html; *.htm; *.Sarp; *.rc; *.res; *.obj; *.lib; *.dbf; *.Vorn</translation>
    </message>
    <message>
        <source>Fontes PRG (*.prg, *.ch)|*.prg; *.ch</source>
        <translation>PRG sources (*.prg, *.ch)|*.prg; *.ch</translation>
    </message>
    <message>
        <source>Fontes C/C++ (*.c, *.cc, *.cpp, *.h)|*.c; *.cc; *.cpp; *.h; *.hpp</source>
        <translation>C/C++ sources (*.c, *.cc, *.cpp, *.h)|*.c; *.cc; *.cpp; *.h; *.hpp</translation>
    </message>
    <message>
        <source>Cabeçalhos (*.ch, *.h)|*.ch; *.h; *.hpp</source>
        <translation>Headers (*.ch, *.h)|*.ch; *.h; *.hpp</translation>
    </message>
    <message>
        <source>Arquivos de recursos (*.rc, *.res)|*.rc; *.res</source>
        <translation>Resource files (*.rc, *.res)|*.rc; *.res</translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt, *.bat, *.mmk)|*.txt; *.bat; *.mmk</source>
        <translation>Text files (*.txt, *.bat, *.mmk)|*.txt; *.bat; *.mmk</translation>
    </message>
    <message>
        <source>Páginas HTML (*.htm; *.Sarp)|*.htm; *.html; *.Sarp</source>
        <translation>HTML pages (*.htm; *.Sarp)|*.htm; *.html; *.Sarp</translation>
    </message>
    <message>
        <source>Formulários (*.xForm)|*.xForm</source>
        <translation>Forms (*.xForm)|*.xForm</translation>
    </message>
    <message>
        <source>Tabelas DBF (*.dbf)|*.dbf</source>
        <translation>DBF tables (*.dbf)|*.dbf</translation>
    </message>
    <message>
        <source>Arquivos objeto (*.obj)|*.obj</source>
        <translation>Object files (*.obj)|*.obj</translation>
    </message>
    <message>
        <source>Bibliotecas (*.lib)|*.lib</source>
        <translation>Libraries (*.lib)|*.lib</translation>
    </message>
    <message>
        <source>Projetos do Vorn Studio (*.Vorn)|*.Vorn</source>
        <translation>Vorn Studio projects (*.Vorn)|*.Vorn</translation>
    </message>
    <message>
        <source>Todos os arquivos (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
</context>
<context>
    <name>FileRename</name>
    <message>
        <source>O novo nome deve ser um nome de arquivo, sem &quot;/&quot; nem &quot;\&quot;: o arquivo fica na mesma pasta.</source>
        <translation>The new name must be a file name, without &quot;/&quot; or &quot;\&quot;: the file stays in the same folder.</translation>
    </message>
    <message>
        <source>Operação falhou!</source>
        <translation>Operation failed!</translation>
    </message>
</context>
<context>
    <name>FindFiles</name>
    <message>
        <source>ignorado: não é um arquivo comum (FIFO)</source>
        <translation>skipped: not a regular file (FIFO)</translation>
    </message>
    <message>
        <source>ignorado: não é um arquivo comum (dispositivo)</source>
        <translation>skipped: not a regular file (device)</translation>
    </message>
    <message>
        <source>ignorado: não é um arquivo comum (socket)</source>
        <translation>skipped: not a regular file (socket)</translation>
    </message>
    <message>
        <source>ignorado: não é um arquivo comum</source>
        <translation>skipped: not a regular file</translation>
    </message>
    <message>
        <source>não foi possível ler: </source>
        <translation>could not read: </translation>
    </message>
</context>
<context>
    <name>FolderList</name>
    <message>
        <source>A pasta %1 da lista passa do limite de tamanho com a base no lugar de ($) (%2 caracteres por pasta, %3 na lista); ficou como está escrita</source>
        <translation>The folder %1 of the list goes over the length limit with the base in place of ($) (%2 characters per folder, %3 in the list); it stays as written</translation>
    </message>
</context>
<context>
    <name>ForeignImport</name>
    <message>
        <source>Arquivo não encontrado: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um arquivo</source>
        <translation>&quot;%1&quot; is not a file</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; é grande demais para ser um projeto</source>
        <translation>The file &quot;%1&quot; is too large to be a project</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Arquivo não encontrado </source>
        <translation>File not found </translation>
    </message>
    <message>
        <source>O projeto &quot;%1&quot; já existe</source>
        <translation>The project &quot;%1&quot; already exists</translation>
    </message>
</context>
<context>
    <name>Hbmk2Project</name>
    <message>
        <source> (projeto grande demais)</source>
        <translation> (project too large)</translation>
    </message>
    <message>
        <source> (não foi possível ler)</source>
        <translation> (could not be read)</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;</source>
        <translation>Could not read the file &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>HelpCatalog</name>
    <message>
        <source>o sumário tem mais de %1 níveis de listas</source>
        <translation>the contents have more than %1 levels of lists</translation>
    </message>
    <message>
        <source>Arquivo de ajuda não especificado</source>
        <translation>Help file not specified</translation>
    </message>
    <message>
        <source>%1: o catálogo não tem índice (index.php)</source>
        <translation>%1: the catalog has no index (index.php)</translation>
    </message>
    <message>
        <source>%1: entrada grande demais ou ilegível</source>
        <translation>%1: entry too large or unreadable</translation>
    </message>
    <message>
        <source>%1: não foi possível ler (senha?)</source>
        <translation>%1: could not be read (password?)</translation>
    </message>
    <message>
        <source>%1: não há index.php</source>
        <translation>%1: there is no index.php</translation>
    </message>
    <message>
        <source>%1: não foi possível criar</source>
        <translation>%1: could not be created</translation>
    </message>
    <message>
        <source>%1: não foi possível gravar</source>
        <translation>%1: could not be written</translation>
    </message>
</context>
<context>
    <name>HtmlReader</name>
    <message>
        <source>Marca sem &quot;&gt;&quot; antes de um componente: &quot;%1&quot;</source>
        <translation>Tag without &quot;&gt;&quot; before a component: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nome de componente válido</source>
        <translation>&quot;%1&quot; is not a valid component name</translation>
    </message>
    <message>
        <source>Já existe um componente chamado &quot;%1&quot;</source>
        <translation>There is already a component named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>As aspas do valor do atributo &quot;%1&quot; não fecham</source>
        <translation>The quotes of the value of the attribute &quot;%1&quot; do not close</translation>
    </message>
</context>
<context>
    <name>IWebView</name>
    <message>
        <source>O navegador embutido não pôde ser carregado: %1</source>
        <translation>The built-in browser could not be loaded: %1</translation>
    </message>
</context>
<context>
    <name>IdeStart</name>
    <message>
        <source>Carregando os módulos do sistema</source>
        <translation>Loading the system&apos;s modules</translation>
    </message>
    <message>
        <source>Interface principal</source>
        <translation>Main window</translation>
    </message>
    <message>
        <source>Lendo Compiladores</source>
        <translation>Reading compilers</translation>
    </message>
    <message>
        <source>Lendo Configurações Salvas</source>
        <translation>Reading saved settings</translation>
    </message>
    <message>
        <source>Restaurando arquivos já abertos</source>
        <translation>Restoring open files</translation>
    </message>
    <message>
        <source>Bom trabalho!</source>
        <translation>Have a good work!</translation>
    </message>
</context>
<context>
    <name>MailSend</name>
    <message>
        <source>Não foi possível enviar o email: o programa xdg-email não foi encontrado. Instale o pacote xdg-utils.</source>
        <translation>Could not send the e-mail: the xdg-email program was not found. Install the xdg-utils package.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta temporária do email: </source>
        <translation>Could not create the e-mail&apos;s temporary folder: </translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo temporário do email: </source>
        <translation>Could not create the e-mail&apos;s temporary file: </translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo temporário do email: </source>
        <translation>Could not write the e-mail&apos;s temporary file: </translation>
    </message>
    <message>
        <source>Enviando arquivo: </source>
        <translation>Sending file: </translation>
    </message>
    <message>
        <source>A mensagem está pronta para ser enviada com estes anexos de arquivo:</source>
        <translation>The message is ready to be sent with these file attachments:</translation>
    </message>
    <message>
        <source>Observação: para se proteger de vírus de computador, os programas de email podem impedir o envio ou recebimento de alguns tipos de anexo de arquivo. Verifique as configurações de email para determinar como os anexos são manipulados.</source>
        <translation>Note: to protect against computer viruses, e-mail programs may prevent sending or receiving some kinds of file attachments. Check the e-mail settings to see how attachments are handled.</translation>
    </message>
    <message>
        <source>Enviando conteúdo do arquivo: </source>
        <translation>Sending the file&apos;s content: </translation>
    </message>
    <message>
        <source>Não foi possível iniciar %1: %2</source>
        <translation>Could not start %1: %2</translation>
    </message>
    <message>
        <source>O programa xdg-email terminou de forma anormal.</source>
        <translation>The xdg-email program ended abnormally.</translation>
    </message>
    <message>
        <source>O programa xdg-email terminou com o código %1.</source>
        <translation>The xdg-email program ended with code %1.</translation>
    </message>
    <message>
        <source>Não foi possível enviar o email: o arquivo %1 não existe.</source>
        <translation>Could not send the e-mail: the file %1 does not exist.</translation>
    </message>
</context>
<context>
    <name>MessageList</name>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
</context>
<context>
    <name>NtxIndex</name>
    <message>
        <source>o índice %1 não pôde ser aberto: %2</source>
        <translation>index %1 could not be opened: %2</translation>
    </message>
    <message>
        <source>índice %1: %2</source>
        <translation>index %1: %2</translation>
    </message>
    <message>
        <source>a chave %1 não serve a esta tabela: %2</source>
        <translation>the key %1 does not fit this table: %2</translation>
    </message>
    <message>
        <source>a condição FOR %1 não serve a esta tabela: %2</source>
        <translation>the FOR condition %1 does not fit this table: %2</translation>
    </message>
    <message>
        <source>a chave %1 não pôde ser avaliada: %2</source>
        <translation>the key %1 could not be evaluated: %2</translation>
    </message>
    <message>
        <source>a chave %1 tem %2 bytes nesta tabela e o índice diz %3; é o índice de outra tabela?</source>
        <translation>the key %1 has %2 bytes in this table and the index says %3; is it another table&apos;s index?</translation>
    </message>
    <message>
        <source>chave de data com tamanho %1</source>
        <translation>date key of length %1</translation>
    </message>
    <message>
        <source>chave lógica com tamanho %1</source>
        <translation>logical key of length %1</translation>
    </message>
    <message>
        <source>a condição FOR %1 não pôde ser avaliada: %2</source>
        <translation>the FOR condition %1 could not be evaluated: %2</translation>
    </message>
    <message>
        <source>a condição FOR %1 não é lógica</source>
        <translation>the FOR condition %1 is not logical</translation>
    </message>
    <message>
        <source>arquivo curto demais (%1 bytes)</source>
        <translation>file too short (%1 bytes)</translation>
    </message>
    <message>
        <source>erro de leitura no cabeçalho</source>
        <translation>read error in the header</translation>
    </message>
    <message>
        <source>não é um índice NTX que se saiba manter (tipo 0x%1)</source>
        <translation>not an NTX index this program knows how to keep (type 0x%1)</translation>
    </message>
    <message>
        <source>tamanho de chave inválido (%1, item %2)</source>
        <translation>invalid key length (%1, item %2)</translation>
    </message>
    <message>
        <source>número de chaves por página inválido (%1)</source>
        <translation>invalid number of keys per page (%1)</translation>
    </message>
    <message>
        <source>decimais da chave inválidos (%1)</source>
        <translation>invalid key decimals (%1)</translation>
    </message>
    <message>
        <source>página raiz fora do arquivo (%1)</source>
        <translation>root page outside the file (%1)</translation>
    </message>
    <message>
        <source>sem expressão de chave</source>
        <translation>no key expression</translation>
    </message>
    <message>
        <source>o índice %1 está bloqueado por outro programa</source>
        <translation>index %1 is locked by another program</translation>
    </message>
    <message>
        <source>índice %1 danificado: %2</source>
        <translation>index %1 damaged: %2</translation>
    </message>
    <message>
        <source>árvore funda demais</source>
        <translation>tree too deep</translation>
    </message>
    <message>
        <source>página %1 fora do arquivo</source>
        <translation>page %1 outside the file</translation>
    </message>
    <message>
        <source>página %1 aparece duas vezes na árvore</source>
        <translation>page %1 appears twice in the tree</translation>
    </message>
    <message>
        <source>erro de leitura na página %1</source>
        <translation>read error in page %1</translation>
    </message>
    <message>
        <source>página %1 com %2 chaves</source>
        <translation>page %1 with %2 keys</translation>
    </message>
    <message>
        <source>item fora da página %1</source>
        <translation>item outside page %1</translation>
    </message>
    <message>
        <source>chaves demais</source>
        <translation>too many keys</translation>
    </message>
    <message>
        <source>o índice não está aberto</source>
        <translation>the index is not open</translation>
    </message>
    <message>
        <source>o índice %1 mudou de chave</source>
        <translation>index %1 changed its key</translation>
    </message>
    <message>
        <source>a chave %1 mudou de tipo</source>
        <translation>the key %1 changed its type</translation>
    </message>
    <message>
        <source>a chave do índice é numérica: &quot;%1&quot; não é um número</source>
        <translation>the index key is numeric: &quot;%1&quot; is not a number</translation>
    </message>
    <message>
        <source>a chave do índice é uma data: &quot;%1&quot; não é DD/MM/AAAA</source>
        <translation>the index key is a date: &quot;%1&quot; is not DD/MM/YYYY</translation>
    </message>
    <message>
        <source>a chave tem caracteres que a página de código da tabela não tem</source>
        <translation>the key has characters the table&apos;s code page lacks</translation>
    </message>
    <message>
        <source>o índice %1 não pode ser mantido: %2</source>
        <translation>index %1 cannot be kept: %2</translation>
    </message>
    <message>
        <source>erro de leitura no cabeçalho do índice</source>
        <translation>read error in the index header</translation>
    </message>
    <message>
        <source>erro de gravação no índice %1: %2</source>
        <translation>write error in index %1: %2</translation>
    </message>
    <message>
        <source>a chave %1 teria %2 bytes</source>
        <translation>key %1 would have %2 bytes</translation>
    </message>
    <message>
        <source>o índice %1 ficaria grande demais para o formato NTX</source>
        <translation>index %1 would grow too large for the NTX format</translation>
    </message>
    <message>
        <source>tem %1 chaves e a tabela %2 registros</source>
        <translation>it has %1 keys and the table %2 records</translation>
    </message>
    <message>
        <source>aponta o registro %1, que a tabela não tem</source>
        <translation>it points at record %1, which the table does not have</translation>
    </message>
    <message>
        <source>a chave do registro %1 não é a que o registro dá</source>
        <translation>the key of record %1 is not the one the record gives</translation>
    </message>
</context>
<context>
    <name>PresetEdit</name>
    <message>
        <source>O aplicativo necessário &quot;%1&quot; não foi encontrado nas pastas informadas na configuração de SET PATH. É necessário especificar uma pasta válida para prosseguir.</source>
        <translation>The needed program &quot;%1&quot; was not found in the folders given in the SET PATH setting. A valid folder must be given to go on.</translation>
    </message>
    <message>
        <source>Você deve especificar um nome para esta configuração para continuar.</source>
        <translation>You must give a name for this configuration to go on.</translation>
    </message>
    <message>
        <source>Este nome &quot;%1&quot; já está em uso, informe outro para continuar.</source>
        <translation>The name &quot;%1&quot; is already in use; give another to go on.</translation>
    </message>
    <message>
        <source>Versão do Compilador</source>
        <translation>Compiler Version</translation>
    </message>
    <message>
        <source>Os diretórios informados para uso informados com %1 contém caracteres inválidos e por isto não será aceito. Remova os seguintes caracteres (se houver): |&lt;&gt;/\\</source>
        <translation>The folders given with %1 contain invalid characters and so are not accepted. Remove the following characters (if any): |&lt;&gt;/\\</translation>
    </message>
    <message>
        <source>As constantes informadas para uso na opção &quot;DEFINE&quot; contém caracteres inválidos e por isto não será aceita. Remova os seguintes caracteres (se houver): |&lt;&gt;/\\</source>
        <translation>The constants given for the &quot;DEFINE&quot; option contain invalid characters and so are not accepted. Remove the following characters (if any): |&lt;&gt;/\\</translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>GCC (sistema)</source>
        <translation>GCC (system)</translation>
    </message>
    <message>
        <source>Harbour 3 (sistema)</source>
        <translation>Harbour 3 (system)</translation>
    </message>
    <message>
        <source>xHarbour 1.2 (sistema)</source>
        <translation>xHarbour 1.2 (system)</translation>
    </message>
    <message>
        <source>Harbour hbmk2 (sistema)</source>
        <translation>Harbour hbmk2 (system)</translation>
    </message>
    <message>
        <source>Harbour 3 para Windows (MinGW-w64)</source>
        <translation>Harbour 3 for Windows (MinGW-w64)</translation>
    </message>
</context>
<context>
    <name>ProcessRun</name>
    <message>
        <source><byte value="xd"/>
Linha de comando:</source>
        <translation>
Command line:</translation>
    </message>
</context>
<context>
    <name>ProgramModule</name>
    <message>
        <source>Módulo &quot;%1&quot; não encontrado em %2.</source>
        <translation>Module &quot;%1&quot; not found in %2.</translation>
    </message>
    <message>
        <source>Não foi possível carregar o módulo &quot;%1&quot;: %2</source>
        <translation>Could not load the module &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>O módulo &quot;%1&quot; não tem a função %2.</source>
        <translation>The module &quot;%1&quot; has no function %2.</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>Determina se este arquivo deve ser considerado no momento da compilação/linkedição</source>
        <translation>Whether this file is taken into account when compiling/linking</translation>
    </message>
    <message>
        <source>Especifica o nome do arquivo (completamente qualificado) anexo à este projeto</source>
        <translation>Gives the name of the file (fully qualified) attached to this project</translation>
    </message>
    <message>
        <source>Especifica o nome do grupo onde este arquivo estará agrupado. Este grupo pode conter um texto que qualquer tipo apenas para refência futura.</source>
        <translation>Gives the name of the group this file is grouped in. This group may hold any text, only for future reference.</translation>
    </message>
    <message>
        <source>Objetos</source>
        <translation>Objects</translation>
    </message>
    <message>
        <source>Fontes C</source>
        <translation>C sources</translation>
    </message>
    <message>
        <source>Fontes C++</source>
        <translation>C++ sources</translation>
    </message>
    <message>
        <source>Cabeçalhos</source>
        <translation>Headers</translation>
    </message>
    <message>
        <source>Arquivos de texto</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>Páginas Web</source>
        <translation>Web pages</translation>
    </message>
    <message>
        <source>Tabelas DBF</source>
        <translation>DBF tables</translation>
    </message>
    <message>
        <source>Índices</source>
        <translation>Indexes</translation>
    </message>
    <message>
        <source>Scripts de compilação</source>
        <translation>Build scripts</translation>
    </message>
    <message>
        <source>Recursos (BIN)</source>
        <translation>Resources (BIN)</translation>
    </message>
    <message>
        <source>Recursos</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>Bibliotecas</source>
        <translation>Libraries</translation>
    </message>
    <message>
        <source>Bibliotecas dinâmicas</source>
        <translation>Shared libraries</translation>
    </message>
    <message>
        <source>Outros arquivos</source>
        <translation>Other files</translation>
    </message>
</context>
<context>
    <name>ProjectBuild</name>
    <message>
        <source>Compilando (%1 de %2 prontos)</source>
        <translation>Compiling (%1 of %2 done)</translation>
    </message>
    <message>
        <source>O nome de saída &quot;%1&quot; contém uma quebra de linha e não pode ser usado em um comando.</source>
        <translation>The output name &quot;%1&quot; has a line break and cannot be used in a command.</translation>
    </message>
    <message>
        <source>O arquivo de saída &quot;%1&quot; é o próprio arquivo do projeto: o programa o substituiria. Mude o nome de saída do projeto.</source>
        <translation>The output file &quot;%1&quot; is the project file itself: the program would replace it. Change the project&apos;s output name.</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; contém uma quebra de linha no nome e não pode ser usado em um comando.</source>
        <translation>The file &quot;%1&quot; has a line break in its name and cannot be used in a command.</translation>
    </message>
    <message>
        <source>O arquivo de saída &quot;%1&quot; é um dos arquivos do projeto: o programa o substituiria. Mude o nome de saída do projeto.</source>
        <translation>The output file &quot;%1&quot; is one of the project&apos;s files: the program would replace it. Change the project&apos;s output name.</translation>
    </message>
    <message>
        <source>Preset atual .... (não encontrado)</source>
        <translation>Current preset .... (not found)</translation>
    </message>
    <message>
        <source>Arquivo não encontrado: &quot;%1&quot;</source>
        <translation>File not found: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Arquivo &quot;%1&quot; necessário para o processo de compilação/linkedição do projeto não foi encontrado! Verifique as configurações do projeto para corrigir este erro.</source>
        <translation>File &quot;%1&quot;, needed to compile/link the project, was not found! Check the project&apos;s settings to correct this error.</translation>
    </message>
    <message>
        <source>Variáveis de Ambiente:</source>
        <translation>Environment Variables:</translation>
    </message>
    <message>
        <source>Arquivos *.</source>
        <translation>Files *.</translation>
    </message>
    <message>
        <source>(s) não possuem alvo (OUTPUT) definido no .XML - erro grave em </source>
        <translation>(s) have no target (OUTPUT) defined in the .XML - serious error in </translation>
    </message>
    <message>
        <source>Arquivo &quot;%1&quot; não possui rotina definida para processamento</source>
        <translation>File &quot;%1&quot; has no routine defined for processing</translation>
    </message>
    <message>
        <source>Rotina &quot;%1&quot; definida para processamento do arquivo &quot;%2&quot; não possui implementação no script atual</source>
        <translation>Routine &quot;%1&quot;, defined for processing the file &quot;%2&quot;, has no implementation in the current script</translation>
    </message>
    <message>
        <source>Arquivo &quot;%1&quot; possui alvo (OUTPUT) inválido: &quot;%2&quot;!</source>
        <translation>File &quot;%1&quot; has an invalid target (OUTPUT): &quot;%2&quot;!</translation>
    </message>
    <message>
        <source>Erro gravando dados temporarios para compilação: &quot;%1&quot;</source>
        <translation>Error writing temporary data for the build: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Arquivo necessário em uso: &quot;%1&quot;</source>
        <translation>Needed file in use: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; aparentemente está em uso no momento e isto pode atrapalhar no processo de linkedição do seu aplicativo. Você deve sempre finalizar o aplicativo (se estiver em execução) antes de compilar e/ou linkar seu projeto.

Deseja continuar com o processo?</source>
        <translation>The file &quot;%1&quot; seems to be in use at the moment, which may disturb linking your program. Always end the program (if it is running) before compiling and/or linking your project.

Go on with the process?</translation>
    </message>
    <message>
        <source>Projeto &quot;%1&quot; não possui rotina definida para processamento</source>
        <translation>Project &quot;%1&quot; has no routine defined for processing</translation>
    </message>
    <message>
        <source>Rotina &quot;%1&quot; definida para processamento do projeto, não possui implementação no script atual</source>
        <translation>Routine &quot;%1&quot;, defined for processing the project, has no implementation in the current script</translation>
    </message>
    <message>
        <source>Erro: Não há nenhum projeto selecionado atualmente!</source>
        <translation>Error: No project is currently selected!</translation>
    </message>
    <message>
        <source>O compilador &quot;%1&quot; não gera a saída do pré-processador (PPO).</source>
        <translation>The compiler &quot;%1&quot; does not produce the preprocessor&apos;s output (PPO).</translation>
    </message>
    <message>
        <source>Não foi possível criar uma pasta temporária: </source>
        <translation>Could not create a temporary folder: </translation>
    </message>
    <message>
        <source>O compilador não gerou &quot;%1&quot;.</source>
        <translation>The compiler did not produce &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;.</source>
        <translation>Could not create the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>O projeto &quot;%1&quot; não está vinculado a nenhum compilador! Você deve alterar as configurações do projeto e associá-lo a um compilador - pois isto impossibilita a correta compilação/execução do seu projeto.</source>
        <translation>The project &quot;%1&quot; is not linked to any compiler! You must change the project&apos;s settings and link it to a compiler - without one the project cannot be built/run correctly.</translation>
    </message>
    <message>
        <source>O projeto &quot;%1&quot; está vinculado ao compilador &quot;%2&quot; que não foi carregado na inicialização! Verifique as configurações do sistema pois isto está impedindo a correta compilação deste projeto.</source>
        <translation>The project &quot;%1&quot; is linked to the compiler &quot;%2&quot;, which was not loaded at start-up! Check the system&apos;s settings, as this prevents building this project correctly.</translation>
    </message>
    <message>
        <source>O script de compilação &quot;%1&quot; está com problemas e não é válido para compilar e/ou linkar este projeto! Verifique o script XML e os arquivos anexos à ele pois este problema está impedindo a correta compilação de seu trabalho.</source>
        <translation>The build script &quot;%1&quot; has problems and is not valid for compiling and/or linking this project! Check the XML script and its attached files, as this problem prevents your work from being built correctly.</translation>
    </message>
    <message>
        <source>Erro ao substituir &quot;%1&quot;: %2</source>
        <translation>Error replacing &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Arquivo não encontrado: </source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>O projeto &quot;%1&quot; já está sendo compilado por outro processo.</source>
        <translation>The project &quot;%1&quot; is already being built by another process.</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de bloqueio da compilação em &quot;%1&quot;.</source>
        <translation>Could not create the build&apos;s lock file in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Removido o arquivo incompleto de uma compilação interrompida: &quot;%1&quot;</source>
        <translation>Removed the incomplete file of an interrupted build: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>O endereço &quot;%1&quot; não é um endereço http(s) e não foi aberto.</source>
        <translation>The address &quot;%1&quot; is not an http(s) address and was not opened.</translation>
    </message>
    <message>
        <source>Erro: A pasta indicada nas configurações do projeto, para a correta execução deste aplicativo não foi localizada! Verifique suas configurações para corrigir este problema. A Pasta configurada atualmente é: &quot;%1&quot;</source>
        <translation>Error: The folder given in the project&apos;s settings for running this program was not found! Check your settings to correct this problem. The folder currently set is: &quot;%1&quot;</translation>
    </message>
    <message>
        <source><byte value="xd"/>
<byte value="xd"/>
Tecle ENTER agora para executar o aplicativo no diretório padrão.</source>
        <translation>

Press ENTER now to run the program in the default folder.</translation>
    </message>
    <message>
        <source>O lançador de compilação &quot;%1&quot; não foi encontrado! Instale-o ou mude o lançador nas preferências (Launcher).</source>
        <translation>The compile launcher &quot;%1&quot; was not found! Install it or change the launcher in the preferences (Launcher).</translation>
    </message>
    <message>
        <source>Lançador ........ %1(%2 compilações simultâneas)</source>
        <translation>Launcher ........ %1(%2 simultaneous compiles)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; geraria &quot;%2&quot;, que já existe e não foi feito por uma compilação: ele seria substituído. Dê ao projeto uma pasta de objetos (Projeto &gt; Propriedades &gt; Opções Gerais, &quot;Pasta dos arquivos objeto&quot;), ou mova ou renomeie o arquivo.</source>
        <translation>&quot;%1&quot; would make &quot;%2&quot;, which is already there and was not made by a build: it would be replaced. Give the project an object folder (Project &gt; Properties &gt; General Options, &quot;Object files folder&quot;), or move or rename the file.</translation>
    </message>
    <message>
        <source>A compilação de &quot;%1&quot; geraria &quot;%2&quot;, que é um arquivo do projeto: ele seria substituído. Dê ao projeto uma pasta de objetos (Projeto &gt; Propriedades &gt; Opções Gerais, &quot;Pasta dos arquivos objeto&quot;) ou renomeie um dos dois.</source>
        <translation>Building &quot;%1&quot; would make &quot;%2&quot;, which is a file of the project: it would be replaced. Give the project an object folder (Project &gt; Properties &gt; General Options, &quot;Object files folder&quot;) or rename one of the two.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; e &quot;%2&quot; gerariam o mesmo arquivo &quot;%3&quot;: um substituiria o outro. Renomeie um dos dois.</source>
        <translation>&quot;%1&quot; and &quot;%2&quot; would make the same file &quot;%3&quot;: one would replace the other. Rename one of the two.</translation>
    </message>
    <message>
        <source>Preparando Script &quot;%1&quot;...</source>
        <translation>Preparing script &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>Script em Anexo.. &quot;%1&quot;...</source>
        <translation>Attached script &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>&lt;nenhum&gt;</source>
        <translation>&lt;none&gt;</translation>
    </message>
    <message>
        <source>Preset atual .... </source>
        <translation>Current preset .. </translation>
    </message>
    <message>
        <source>Compilador encontrado: %1 (o preset diz %2)</source>
        <translation>Compiler found: %1 (the preset says %2)</translation>
    </message>
    <message>
        <source>Script finalizado.</source>
        <translation>Script finished.</translation>
    </message>
</context>
<context>
    <name>ProjectFile</name>
    <message>
        <source>[Lin: %1] Nenhum objeto previamente definido para a propriedade &quot;%2&quot;</source>
        <translation>[Ln: %1] No object defined before for the property &quot;%2&quot;</translation>
    </message>
    <message>
        <source>[Lin: %1] Propriedade inválida para o projeto: &quot;%2&quot;</source>
        <translation>[Ln: %1] Invalid property for the project: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>O arquivo não está no formato antigo de projeto: </source>
        <translation>The file is not in the old project format: </translation>
    </message>
    <message>
        <source>Este projeto aparentemente foi criado com uma versão ANTIGA da Vorn. Deseja atualiza-lo para o novo formato?<byte value="xd"/>
<byte value="xd"/>
* Clique em SIM para atualizar seu arquivo de projeto e salvá-lo com outro nome<byte value="xd"/>
* Clique em NÃO para cancelar esta operação e deixar o seu arquivo intacto.</source>
        <translation>This project seems to have been made with an OLD version of Vorn. Update it to the new format?

* Click YES to update your project file and save it under another name
* Click NO to cancel this operation and leave your file untouched.</translation>
    </message>
    <message>
        <source>Importar projeto?</source>
        <translation>Import project?</translation>
    </message>
    <message>
        <source>Salvar novo projeto como...</source>
        <translation>Save new project as...</translation>
    </message>
    <message>
        <source>Projetos do Vorn Studio (*.Vorn)|*.Vorn|Todos os arquivos (*.*)| *.*</source>
        <translation>Vorn Studio projects (*.Vorn)|*.Vorn|All files (*.*)| *.*</translation>
    </message>
    <message>
        <source>O arquivo de projeto está vazio.</source>
        <translation>The project file is empty.</translation>
    </message>
    <message>
        <source>Nenhum projeto encontrado: o arquivo não tem nenhuma opção de projeto.</source>
        <translation>No project found: the file has no project option.</translation>
    </message>
    <message>
        <source>O arquivo termina sem &quot;&lt;/project&gt;&quot;: está incompleto.</source>
        <translation>The file ends without &quot;&lt;/project&gt;&quot;: it is incomplete.</translation>
    </message>
</context>
<context>
    <name>ProjectList</name>
    <message>
        <source>O projeto &quot;%1&quot; está vinculado ao compilador &quot;%2&quot; que não foi carregado na inicialização! Verifique as configurações do sistema pois isto pode impedir a correta compilação/execução deste projeto.</source>
        <translation>The project &quot;%1&quot; is linked to the compiler &quot;%2&quot;, which was not loaded at start-up! Check the system&apos;s settings, as this may prevent building/running this project correctly.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Procurar texto</source>
        <translation>Find text</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Substituir texto</source>
        <translation>Replace text</translation>
    </message>
    <message>
        <source>Substituir &amp;um</source>
        <translation>Replace &amp;one</translation>
    </message>
    <message>
        <source>&amp;Texto a procurar:</source>
        <translation>&amp;Text to find:</translation>
    </message>
    <message>
        <source>&amp;Substituir por:</source>
        <translation>&amp;Replace with:</translation>
    </message>
    <message>
        <source>Opções</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>&amp;Diferenciar maiúsculas</source>
        <translation>&amp;Match case</translation>
    </message>
    <message>
        <source>Somente palavras &amp;inteiras</source>
        <translation>Whole words &amp;only</translation>
    </message>
    <message>
        <source>Perguntar &amp;antes de substituir</source>
        <translation>&amp;Ask before replacing</translation>
    </message>
    <message>
        <source>Direção</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Para &amp;frente</source>
        <translation>&amp;Forward</translation>
    </message>
    <message>
        <source>Para t&amp;rás</source>
        <translation>&amp;Backward</translation>
    </message>
    <message>
        <source>Su&amp;bstituir todos</source>
        <translation>Replace &amp;all</translation>
    </message>
    <message>
        <source>Substituir...</source>
        <translation>Replace...</translation>
    </message>
    <message>
        <source>Substituir:</source>
        <translation>Replace:</translation>
    </message>
    <message>
        <source>por:</source>
        <translation>with:</translation>
    </message>
    <message>
        <source>&amp;Pular</source>
        <translation>&amp;Skip</translation>
    </message>
    <message>
        <source>&amp;Todos</source>
        <translation>&amp;All</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>bloco $DOC$ sem $END$ (terminado na linha %1)</source>
        <translation>$DOC$ block without $END$ (ended at line %1)</translation>
    </message>
    <message>
        <source>bloco $DOC$ sem $NAME$: ignorado</source>
        <translation>$DOC$ block without $NAME$: ignored</translation>
    </message>
    <message>
        <source>nome repetido &quot;%1&quot; (já definido em %2:%3): ignorado</source>
        <translation>repeated name &quot;%1&quot; (already defined at %2:%3): ignored</translation>
    </message>
    <message>
        <source>linha com mais de %1 caracteres: cortada</source>
        <translation>line longer than %1 characters: cut</translation>
    </message>
    <message>
        <source>seção $%1$ com mais de %2 caracteres: cortada</source>
        <translation>section $%1$ longer than %2 characters: cut</translation>
    </message>
    <message>
        <source>%1: pasta da referência não encontrada</source>
        <translation>%1: reference folder not found</translation>
    </message>
    <message>
        <source>arquivo com mais de %1 bytes: ignorado</source>
        <translation>file larger than %1 bytes: ignored</translation>
    </message>
    <message>
        <source>o arquivo não pôde ser lido</source>
        <translation>the file could not be read</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Others</translation>
    </message>
    <message>
        <source>Salvar como</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Selecionar arquivo...</source>
        <translation>Select file...</translation>
    </message>
    <message>
        <source>Todos os arquivos (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>&amp;Localize!</source>
        <translation>&amp;Find!</translation>
    </message>
    <message>
        <source>Substituir Texto</source>
        <translation>Replace Text</translation>
    </message>
    <message>
        <source>S&amp;ubstituir!</source>
        <translation>R&amp;eplace!</translation>
    </message>
    <message>
        <source>Procurar &amp;Por:</source>
        <translation>Find &amp;What:</translation>
    </message>
    <message>
        <source>Opções de pesquisa</source>
        <translation>Search options</translation>
    </message>
    <message>
        <source>&amp;Diferenciar Maiusc/Minusc.</source>
        <translation>&amp;Match case</translation>
    </message>
    <message>
        <source>Apenas palavras &amp;inteiras</source>
        <translation>Whole words &amp;only</translation>
    </message>
    <message>
        <source>Procurar a partir da posição atual do &amp;cursor</source>
        <translation>Search from the current &amp;cursor position</translation>
    </message>
    <message>
        <source>Texto &amp;selecionado apenas</source>
        <translation>&amp;Selected text only</translation>
    </message>
    <message>
        <source>Usar expressão &amp;Regular</source>
        <translation>Use &amp;regular expression</translation>
    </message>
    <message>
        <source>Localizar Texto</source>
        <translation>Find Text</translation>
    </message>
    <message>
        <source>Texto a&amp;baixo</source>
        <translation>&amp;Down</translation>
    </message>
    <message>
        <source>Texto aci&amp;ma</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>Confirmar Substituição</source>
        <translation>Confirm Replace</translation>
    </message>
    <message>
        <source>Deseja substibuir esta ocorrência de &quot;%1&quot;?</source>
        <translation>Replace this occurrence of &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Sim para &amp;Todos</source>
        <translation>Yes to &amp;All</translation>
    </message>
    <message>
        <source>O arquivo não é um fonte xBase que possa ser examinado.</source>
        <translation>The file is not an xBase source that can be examined.</translation>
    </message>
    <message>
        <source>Nenhum símbolo sob o cursor (fora de textos e comentários).</source>
        <translation>No symbol under the cursor (outside strings and comments).</translation>
    </message>
    <message>
        <source>função %1</source>
        <translation>function %1</translation>
    </message>
    <message>
        <source>função STATIC %1 de %2</source>
        <translation>STATIC function %1 of %2</translation>
    </message>
    <message>
        <source>variável local %1 de %2</source>
        <translation>local variable %1 of %2</translation>
    </message>
    <message>
        <source>variável STATIC %1 de %2</source>
        <translation>STATIC variable %1 of %2</translation>
    </message>
    <message>
        <source>método ou membro %1</source>
        <translation>method or member %1</translation>
    </message>
    <message>
        <source>variável %1 de %2</source>
        <translation>variable %1 of %2</translation>
    </message>
    <message>
        <source>(início do arquivo)</source>
        <translation>(start of the file)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um identificador válido: use letras, dígitos e &quot;_&quot;, começando por letra ou &quot;_&quot;.</source>
        <translation>&quot;%1&quot; is not a valid identifier: use letters, digits and &quot;_&quot;, starting with a letter or &quot;_&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; é uma palavra reservada da linguagem.</source>
        <translation>&quot;%1&quot; is a reserved word of the language.</translation>
    </message>
    <message>
        <source>O novo nome é igual ao atual.</source>
        <translation>The new name is the same as the current one.</translation>
    </message>
    <message>
        <source>Já existe %1 &quot;%2&quot; em %3, linha %4.</source>
        <translation>There is already %1 &quot;%2&quot; in %3, line %4.</translation>
    </message>
    <message>
        <source>uma função</source>
        <translation>a function</translation>
    </message>
    <message>
        <source>um método ou membro</source>
        <translation>a method or member</translation>
    </message>
    <message>
        <source>uma variável STATIC</source>
        <translation>a STATIC variable</translation>
    </message>
    <message>
        <source>uma variável</source>
        <translation>a variable</translation>
    </message>
    <message>
        <source>Lista de Valores</source>
        <translation>List of Values</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Índice</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Sintaxe</source>
        <translation>Syntax</translation>
    </message>
    <message>
        <source>Argumentos</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation>Returns</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Exemplos</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Veja também</source>
        <translation>See also</translation>
    </message>
    <message>
        <source>Referência do Harbour</source>
        <translation>Harbour Reference</translation>
    </message>
    <message>
        <source>%1 tópicos lidos de %2</source>
        <translation>%1 topics read from %2</translation>
    </message>
    <message>
        <source>Pesquisa: %1</source>
        <translation>Search: %1</translation>
    </message>
    <message>
        <source>Nenhum tópico foi encontrado.</source>
        <translation>No topic was found.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não está declarada nesta rotina (campo ou variável PRIVATE/PUBLIC de outra rotina): renomeie-a onde é declarada.</source>
        <translation>&quot;%1&quot; is not declared in this routine (a field, or a PRIVATE/PUBLIC variable of another routine): rename it where it is declared.</translation>
    </message>
    <message>
        <source>declaração</source>
        <translation>declaration</translation>
    </message>
    <message>
        <source>chamada</source>
        <translation>call</translation>
    </message>
    <message>
        <source>mensagem</source>
        <translation>message</translation>
    </message>
    <message>
        <source>uso</source>
        <translation>use</translation>
    </message>
    <message>
        <source>%1 é uma função de biblioteca (%2) que nenhum arquivo declara: renomear as chamadas faria a ligação falhar.</source>
        <translation>%1 is a library function (%2) that no file declares: renaming its calls would make the link fail.</translation>
    </message>
    <message>
        <source>%1 é uma função de biblioteca (%2): as chamadas a %1, também dentro de %3, passariam a chamar a função renomeada.</source>
        <translation>%1 is a library function (%2): the calls of %1, inside %3 too, would call the renamed function instead.</translation>
    </message>
</context>
<context>
    <name>RecoveryStore</name>
    <message>
        <source>Não foi possível criar a pasta de recuperação: </source>
        <translation>Could not create the recovery folder: </translation>
    </message>
    <message>
        <source>Não foi possível reservar uma pasta de recuperação em </source>
        <translation>Could not reserve a recovery folder in </translation>
    </message>
    <message>
        <source>texto ilegível na posição %1 (%2)</source>
        <translation>unreadable text at position %1 (%2)</translation>
    </message>
    <message>
        <source>a lista de documentos falta</source>
        <translation>the list of documents is missing</translation>
    </message>
    <message>
        <source>versão desconhecida</source>
        <translation>unknown version</translation>
    </message>
    <message>
        <source>o documento %1 tem um nome inválido</source>
        <translation>document %1 has an invalid name</translation>
    </message>
    <message>
        <source>o documento %1 aparece duas vezes</source>
        <translation>document %1 appears twice</translation>
    </message>
    <message>
        <source>o documento %1 tem uma codificação ou um fim de linha desconhecido</source>
        <translation>document %1 has an unknown encoding or line end</translation>
    </message>
    <message>
        <source>não pode ser lido</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>O índice de recuperação %1 está danificado: %2. Os textos guardados são oferecidos como documentos novos.</source>
        <translation>The recovery index %1 is damaged: %2. The kept texts are offered as new documents.</translation>
    </message>
    <message>
        <source>Nome de documento inválido: </source>
        <translation>Invalid document name: </translation>
    </message>
</context>
<context>
    <name>ReplaceFiles</name>
    <message>
        <source>o texto a substituir está vazio</source>
        <translation>the text to replace is empty</translation>
    </message>
    <message>
        <source>arquivo grande demais para substituir (mais de %1 MB); use o editor</source>
        <translation>file too large to replace in (over %1 MB); use the editor</translation>
    </message>
    <message>
        <source>a linha %1 não pôde ser lida no código de página %2</source>
        <translation>line %1 could not be read in code page %2</translation>
    </message>
    <message>
        <source>mais de %1 ocorrências; substitua no editor</source>
        <translation>more than %1 occurrences; replace in the editor</translation>
    </message>
    <message>
        <source>o texto novo tem caracteres que o código de página do arquivo (%1) não tem</source>
        <translation>the new text has characters the file&apos;s code page (%1) does not have</translation>
    </message>
    <message>
        <source>o arquivo mudou desde a visualização</source>
        <translation>the file changed since the preview</translation>
    </message>
    <message>
        <source>o arquivo não existe</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>não foi possível ler: </source>
        <translation>could not read: </translation>
    </message>
    <message>
        <source>ignorado: não é um arquivo comum</source>
        <translation>skipped: not a regular file</translation>
    </message>
    <message>
        <source>o arquivo parece estar no código de página DOS (850), mas não está marcado como DOS: o texto novo seria gravado em Windows-1252</source>
        <translation>the file looks like DOS (850) code page text but is not marked as DOS: the new text would be written in Windows-1252</translation>
    </message>
</context>
<context>
    <name>StartPage</name>
    <message>
        <source> &amp;mdash; versão mais recente no site: %1</source>
        <translation> &amp;mdash; latest version on the site: %1</translation>
    </message>
    <message>
        <source>Página em branco</source>
        <translation>Blank page</translation>
    </message>
    <message>
        <source>Criar um novo projeto</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Projetos recentes</source>
        <translation>Recent projects</translation>
    </message>
    <message>
        <source>Abrir um projeto</source>
        <translation>Open a project</translation>
    </message>
    <message>
        <source>Abrir um arquivo</source>
        <translation>Open a file</translation>
    </message>
    <message>
        <source>Projeto aberto:</source>
        <translation>Open project:</translation>
    </message>
    <message>
        <source>Começar</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Versão</source>
        <translation>Version</translation>
    </message>
</context>
<context>
    <name>StructuredText</name>
    <message>
        <source>Nenhum objeto válido especificado para esta propriedade</source>
        <translation>No valid object given for this property</translation>
    </message>
    <message>
        <source>Valor definido, mas nenhuma propriedade informada</source>
        <translation>Value given, but no property named</translation>
    </message>
    <message>
        <source>Sintaxe incorreta especificada no arquivo XML</source>
        <translation>Incorrect syntax given in the XML file</translation>
    </message>
    <message>
        <source>Caractere nulo no texto (um arquivo UTF-16 ou binário não é lido; grave-o como UTF-8)</source>
        <translation>Null character in the text (a UTF-16 or binary file is not read; save it as UTF-8)</translation>
    </message>
    <message>
        <source>Valor sem as aspas de fechamento: o arquivo termina no meio dele</source>
        <translation>Value without its closing quotes: the file ends in the middle of it</translation>
    </message>
    <message>
        <source>Erro desconhecido!</source>
        <translation>Unknown error!</translation>
    </message>
    <message>
        <source>[Lin:%1] %2</source>
        <translation>[Ln:%1] %2</translation>
    </message>
</context>
<context>
    <name>TBrowserTool</name>
    <message>
        <source>Página Web</source>
        <translation>Web Page</translation>
    </message>
    <message>
        <source>&amp;Exibir página inicial</source>
        <translation>&amp;Show start page</translation>
    </message>
</context>
<context>
    <name>TDapProjectHost</name>
    <message>
        <source>Não foi possível ler o projeto &quot;%1&quot;.</source>
        <translation>The project &quot;%1&quot; cannot be read.</translation>
    </message>
    <message>
        <source>A compilação para depuração de &quot;%1&quot; foi cancelada.</source>
        <translation>The debug build of &quot;%1&quot; was cancelled.</translation>
    </message>
    <message>
        <source>A compilação para depuração de &quot;%1&quot; falhou.</source>
        <translation>The debug build of &quot;%1&quot; failed.</translation>
    </message>
</context>
<context>
    <name>TDapServer</name>
    <message>
        <source>Já há um programa sendo depurado.</source>
        <translation>A program is being debugged already.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; antes de &quot;initialize&quot;: o adaptador ainda não foi inicializado.</source>
        <translation>&quot;%1&quot; before &quot;initialize&quot;: the adapter is not initialized yet.</translation>
    </message>
    <message>
        <source>O adaptador já foi inicializado: um só &quot;initialize&quot; por sessão.</source>
        <translation>The adapter was initialized already: one &quot;initialize&quot; per session.</translation>
    </message>
    <message>
        <source>Nenhum programa está sendo depurado.</source>
        <translation>No program is being debugged.</translation>
    </message>
    <message>
        <source>A compilação para depuração foi cancelada.</source>
        <translation>The debug build was cancelled.</translation>
    </message>
    <message>
        <source>Projeto não encontrado: &quot;%1&quot;</source>
        <translation>Project not found: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>O editor não executa programas no seu terminal (sem runInTerminal): a saída do programa vem para cá.
</source>
        <translation>The editor cannot run programs in its terminal (no runInTerminal): the program&apos;s output comes here.
</translation>
    </message>
    <message>
        <source>Não há o quadro %1.</source>
        <translation>There is no frame %1.</translation>
    </message>
</context>
<context>
    <name>TDesignerTool</name>
    <message>
        <source>Páginas da Web (*.Sarp)|*.Sarp</source>
        <translation>Web pages (*.Sarp)|*.Sarp</translation>
    </message>
    <message>
        <source>Propriedades</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Componentes</source>
        <translation>Components</translation>
    </message>
    <message>
        <source>Pá&amp;gina da Web</source>
        <translation>Web Pa&amp;ge</translation>
    </message>
    <message>
        <source>Exibir &amp;grade</source>
        <translation>Show &amp;grid</translation>
    </message>
    <message>
        <source>&amp;Inspetor de Propriedades</source>
        <translation>Object &amp;Inspector</translation>
    </message>
    <message>
        <source>&amp;Visualizar Designer</source>
        <translation>&amp;View Designer</translation>
    </message>
    <message>
        <source>Ordenar por &amp;Nomes</source>
        <translation>Sort by &amp;Name</translation>
    </message>
    <message>
        <source>Ordenar por &amp;Categorias</source>
        <translation>Sort by &amp;Category</translation>
    </message>
</context>
<context>
    <name>TDiffTool</name>
    <message>
        <source>Comparar pastas</source>
        <translation>Compare folders</translation>
    </message>
    <message>
        <source>Comparar arquivos</source>
        <translation>Compare files</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado. Deseja salvar as alterações efetuadas neste arquivo?</source>
        <translation>The file &quot;%1&quot; was changed. Do you want to save the changes made to this file?</translation>
    </message>
    <message>
        <source>Salvar?</source>
        <translation>Save?</translation>
    </message>
    <message>
        <source>Comparar arquivos...</source>
        <translation>Compare files...</translation>
    </message>
    <message>
        <source>Comparar pastas...</source>
        <translation>Compare folders...</translation>
    </message>
</context>
<context>
    <name>TDirectoryWatch</name>
    <message>
        <source>Pasta inválida: </source>
        <translation>Invalid folder: </translation>
    </message>
</context>
<context>
    <name>TEndpoint</name>
    <message>
        <source>Cancelado.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Uma mensagem sem método.</source>
        <translation>A message without a method.</translation>
    </message>
    <message>
        <source>Pedido desconhecido: %1</source>
        <translation>Unknown request: %1</translation>
    </message>
    <message>
        <source>Método desconhecido: %1</source>
        <translation>Unknown method: %1</translation>
    </message>
</context>
<context>
    <name>TGitRepository</name>
    <message>
        <source>A pasta &quot;%1&quot; não existe.</source>
        <translation>The folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não está numa árvore de trabalho do git (um repositório sem arquivos de trabalho, ou a própria pasta .git).</source>
        <translation>&quot;%1&quot; is not in a git work tree (a repository without working files, or the .git folder itself).</translation>
    </message>
    <message>
        <source>Resposta inesperada do git: %1</source>
        <translation>Unexpected answer from git: %1</translation>
    </message>
    <message>
        <source>Não foi possível guardar uma cópia de &quot;%1&quot;; nada foi descartado.</source>
        <translation>A copy of &quot;%1&quot; could not be kept; nothing was discarded.</translation>
    </message>
    <message>
        <source>Não foi possível apagar &quot;%1&quot;.</source>
        <translation>&quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Nome de branch inválido: &quot;%1&quot;</source>
        <translation>Invalid branch name: &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>TGitRunner</name>
    <message>
        <source>o git terminou com o código %1</source>
        <translation>git ended with code %1</translation>
    </message>
    <message>
        <source>O git não está instalado (não foi encontrado no PATH).</source>
        <translation>git is not installed (it was not found on the PATH).</translation>
    </message>
    <message>
        <source>O git não pôde ser iniciado: %1</source>
        <translation>git could not be started: %1</translation>
    </message>
    <message>
        <source>O comando git foi interrompido.</source>
        <translation>The git command was stopped.</translation>
    </message>
    <message>
        <source>O git não terminou em %1 s e foi interrompido.</source>
        <translation>git did not finish within %1 s and was stopped.</translation>
    </message>
    <message>
        <source>O git terminou de forma anormal.</source>
        <translation>git ended abnormally.</translation>
    </message>
</context>
<context>
    <name>TJsonPath</name>
    <message>
        <source>esperava-se verdadeiro ou falso</source>
        <translation>expected true or false</translation>
    </message>
    <message>
        <source>esperava-se um número</source>
        <translation>expected a number</translation>
    </message>
    <message>
        <source>esperava-se um número inteiro</source>
        <translation>expected a whole number</translation>
    </message>
    <message>
        <source>esperava-se um texto</source>
        <translation>expected a string</translation>
    </message>
    <message>
        <source>esperava-se um objeto</source>
        <translation>expected an object</translation>
    </message>
    <message>
        <source>esperava-se uma lista</source>
        <translation>expected a list</translation>
    </message>
    <message>
        <source>o campo é obrigatório e falta</source>
        <translation>required field missing</translation>
    </message>
</context>
<context>
    <name>TKeyScheme</name>
    <message>
        <source>Clássico</source>
        <translation>Classic</translation>
    </message>
</context>
<context>
    <name>TLspServer</name>
    <message>
        <source>O servidor ainda não foi inicializado.</source>
        <translation>The server is not initialized yet.</translation>
    </message>
    <message>
        <source>O servidor está sendo encerrado.</source>
        <translation>The server is shutting down.</translation>
    </message>
    <message>
        <source>O projeto %1 não pode ser aberto: %2</source>
        <translation>The project %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>Nenhum compilador Harbour é conhecido: sem diagnósticos para %1.</source>
        <translation>No Harbour compiler is known: no diagnostics for %1.</translation>
    </message>
    <message>
        <source>%1 não pode ser iniciado: %2</source>
        <translation>%1 cannot be started: %2</translation>
    </message>
    <message>
        <source>%1 não terminou em um minuto: sem diagnósticos.</source>
        <translation>%1 did not finish within a minute: no diagnostics.</translation>
    </message>
    <message>
        <source>1 referência</source>
        <translation>1 reference</translation>
    </message>
    <message>
        <source>%1 referências</source>
        <translation>%1 references</translation>
    </message>
    <message>
        <source>Declarar MEMVAR %1</source>
        <translation>Declare MEMVAR %1</translation>
    </message>
    <message>
        <source>Declarar LOCAL %1</source>
        <translation>Declare LOCAL %1</translation>
    </message>
    <message>
        <source>Remover a variável não usada %1</source>
        <translation>Remove the unused variable %1</translation>
    </message>
    <message>
        <source>Tornar %1 STATIC</source>
        <translation>Make %1 STATIC</translation>
    </message>
    <message>
        <source>Adicionar #include &quot;%1&quot; (define %2)</source>
        <translation>Add #include &quot;%1&quot; (defines %2)</translation>
    </message>
    <message>
        <source>Extrair a seleção para uma nova função</source>
        <translation>Extract the selection into a new function</translation>
    </message>
    <message>
        <source>Selecione comandos inteiros dentro de uma rotina</source>
        <translation>Select whole statements inside a routine</translation>
    </message>
    <message>
        <source>A seleção não é feita de comandos inteiros</source>
        <translation>The selection is not made of whole statements</translation>
    </message>
    <message>
        <source>A seleção tem um RETURN</source>
        <translation>The selection holds a RETURN</translation>
    </message>
    <message>
        <source>A seleção tem LOOP ou EXIT de um laço que não está nela</source>
        <translation>The selection holds a LOOP or EXIT of a loop outside it</translation>
    </message>
    <message>
        <source>A variável %1, declarada na seleção, é usada depois dela</source>
        <translation>The variable %1, declared in the selection, is used after it</translation>
    </message>
    <message>
        <source>Mudanças nos arquivos do disco: %1</source>
        <translation>Changes of files on the disk: %1</translation>
    </message>
    <message>
        <source>Somente os primeiros %1 arquivos fonte são lidos; a opção de inicialização &quot;maxFiles&quot; muda o limite.</source>
        <translation>Only the first %1 source files are read; the initialization option &quot;maxFiles&quot; changes the limit.</translation>
    </message>
</context>
<context>
    <name>TTableTool</name>
    <message>
        <source>&amp;DBU em Português</source>
        <translation>&amp;DBU in Portuguese</translation>
    </message>
    <message>
        <source>Abrir tabela</source>
        <translation>Open table</translation>
    </message>
    <message>
        <source>Tabelas DBF (*.dbf)|*.dbf|Todos os arquivos (*.*)|*</source>
        <translation>DBF tables (*.dbf)|*.dbf|All files (*.*)|*</translation>
    </message>
</context>
<context>
    <name>TTreeWatch</name>
    <message>
        <source>Somente %1 pastas são observadas; mudanças nas demais não são vistas.</source>
        <translation>Only %1 folders are watched; changes in the others are not seen.</translation>
    </message>
</context>
<context>
    <name>TVcsTool</name>
    <message>
        <source>Linha ainda não registrada em commit</source>
        <translation>Line not committed yet</translation>
    </message>
</context>
<context>
    <name>TVornColorPrefs</name>
    <message>
        <source>Espaço em branco</source>
        <translation>White space</translation>
    </message>
    <message>
        <source>Comentários</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Palavras Resevadas</source>
        <translation>Reserved Words</translation>
    </message>
    <message>
        <source>Identificador</source>
        <translation>Identifier</translation>
    </message>
    <message>
        <source>Símbolo</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>String</source>
        <translation>String</translation>
    </message>
    <message>
        <source>Números</source>
        <translation>Numbers</translation>
    </message>
    <message>
        <source>Constantes</source>
        <translation>Constants</translation>
    </message>
    <message>
        <source>Funções/Procedures</source>
        <translation>Functions/Procedures</translation>
    </message>
    <message>
        <source>Linha atual destacada</source>
        <translation>Highlighted current line</translation>
    </message>
    <message>
        <source>Linha com erro</source>
        <translation>Line with error</translation>
    </message>
    <message>
        <source>Braços destacados</source>
        <translation>Highlighted braces</translation>
    </message>
    <message>
        <source>Texto selecionado</source>
        <translation>Selected text</translation>
    </message>
    <message>
        <source>Margem esquerda</source>
        <translation>Left margin</translation>
    </message>
    <message>
        <source>Número da linha</source>
        <translation>Line number</translation>
    </message>
</context>
<context>
    <name>TVornPrinter</name>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>TWebDesign</name>
    <message>
        <source>Coluna</source>
        <translation>Column</translation>
    </message>
    <message>
        <source>Banner</source>
        <translation>Banner</translation>
    </message>
</context>
<context>
    <name>TagList</name>
    <message>
        <source>Tag sem identificador de arquivo não é suportado!</source>
        <translation>A tag without a file identifier is not supported!</translation>
    </message>
    <message>
        <source>[Lin: %1] Nenhum objeto previamente definido para a propriedade &quot;%2&quot;</source>
        <translation>[Ln: %1] No object defined before for the property &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1: arquivo de símbolos incompleto (falta o fim, &lt;/taglist&gt;)</source>
        <translation>%1: incomplete symbol file (the end, &lt;/taglist&gt;, is missing)</translation>
    </message>
    <message>
        <source>Erro ao gravar o arquivo com as tags do projeto atual. Mensagem retornada:<byte value="xd"/>
</source>
        <translation>Error writing the file with the current project&apos;s tags. Message returned:
</translation>
    </message>
    <message>
        <source>Estatísticas do sistema atualizadas!<byte value="xd"/>
<byte value="xd"/>
Arquivos: %1 módulo(s)<byte value="xd"/>
Total: %2 linha(s)<byte value="xd"/>
Símbolos: %3 encontrado(s)<byte value="xd"/>
Tempo: %4 seg(s)</source>
        <translation>System statistics updated!

Files: %1 module(s)
Total: %2 line(s)
Symbols: %3 found
Time: %4 s</translation>
    </message>
</context>
<context>
    <name>TemplateLibrary</name>
    <message>
        <source>%1 (cópia %2)</source>
        <translation>%1 (copy %2)</translation>
    </message>
    <message>
        <source> (cópia)</source>
        <translation> (copy)</translation>
    </message>
    <message>
        <source>Não foi possível ler a biblioteca de templates %1</source>
        <translation>Could not read the template library %1</translation>
    </message>
    <message>
        <source>Não foi possível ler a biblioteca de templates %1: %2</source>
        <translation>Could not read the template library %1: %2</translation>
    </message>
    <message>
        <source>A biblioteca de templates %1 não é um arquivo de texto: não foi lida e não será gravada</source>
        <translation>The template library %1 is not a text file: it was not read and will not be written</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta %1</source>
        <translation>Could not create the folder %1</translation>
    </message>
    <message>
        <source>Não foi possível apagar %1</source>
        <translation>Could not delete %1</translation>
    </message>
</context>
<context>
    <name>Text</name>
    <message>
        <source>não há espaço no disco</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>a cota de disco do usuário acabou</source>
        <translation>the user&apos;s disk quota is used up</translation>
    </message>
    <message>
        <source>sem permissão de escrita</source>
        <translation>no write permission</translation>
    </message>
    <message>
        <source>o sistema de arquivos é somente leitura</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>a pasta não existe</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>o nome é de uma pasta</source>
        <translation>the name is a folder&apos;s</translation>
    </message>
    <message>
        <source>erro desconhecido</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>O texto contém caracteres que a codificação do arquivo não comporta</source>
        <translation>The text contains characters the file&apos;s encoding cannot hold</translation>
    </message>
    <message>
        <source>%1 não é um arquivo comum</source>
        <translation>%1 is not a regular file</translation>
    </message>
</context>
<context>
    <name>TextCommands</name>
    <message>
        <source>A seleção contém &quot;%1&quot;: dentro de um comentário %2 %1 ela terminaria o comentário antes do fim e o código ficaria quebrado. Selecione outro trecho ou use outra sintaxe de comentário.</source>
        <translation>The selection contains &quot;%1&quot;: inside a %2 %1 comment it would end the comment before its end and the code would break. Select another piece or use another comment syntax.</translation>
    </message>
    <message>
        <source>Esta opção só pode ser executada em textos selecionados no modo COLUNA.</source>
        <translation>This option can only be run on text selected in COLUMN mode.</translation>
    </message>
</context>
<context>
    <name>ToolsMenu</name>
    <message>
        <source>Aplicativo &quot;%1&quot; não foi localizado!</source>
        <translation>Application &quot;%1&quot; was not found!</translation>
    </message>
    <message>
        <source>Nenhum gerenciador de arquivos pôde mostrar a pasta &quot;%1&quot;.</source>
        <translation>No file manager could show the folder &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>Unit</name>
    <message>
        <source>Não implementado!</source>
        <translation>Not implemented!</translation>
    </message>
</context>
<context>
    <name>VersionDetect</name>
    <message>
        <source>(arquivo não encontrado!)</source>
        <translation>(file not found!)</translation>
    </message>
    <message>
        <source>(Arquivos de versão não encontrados)</source>
        <translation>(Version files not found)</translation>
    </message>
</context>
<context>
    <name>WebModule</name>
    <message>
        <source>executando como root: o navegador embutido roda sem sandbox.</source>
        <translation>running as root: the built-in browser runs without a sandbox.</translation>
    </message>
</context>
<context>
    <name>WebObject</name>
    <message>
        <source>Nenhuma lista vinculada atualmente!</source>
        <translation>No list currently linked!</translation>
    </message>
    <message>
        <source>Valor inválido para %1: &quot;%2&quot;</source>
        <translation>Invalid value for %1: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um nome de componente válido</source>
        <translation>&quot;%1&quot; is not a valid component name</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>A página não foi lida por inteiro e não pode ser gerada: </source>
        <translation>The page was not read completely and cannot be generated: </translation>
    </message>
    <message>
        <source>Classe de componente desconhecida: %1</source>
        <translation>Unknown component class: %1</translation>
    </message>
    <message>
        <source>Já existe um componente chamado &quot;%1&quot;</source>
        <translation>There is already a component named &quot;%1&quot;</translation>
    </message>
    <message>
        <source>[Lin: %1] %2</source>
        <translation>[Ln: %1] %2</translation>
    </message>
</context>
<context>
    <name>WebRegistry</name>
    <message>
        <source>Aparência</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>Tamanho e posição</source>
        <translation>Size and position</translation>
    </message>
    <message>
        <source>Comportamento</source>
        <translation>Behaviour</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paging</translation>
    </message>
    <message>
        <source>Validação</source>
        <translation>Validation</translation>
    </message>
    <message>
        <source>Navegação</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>Título / Codificação</source>
        <translation>Title / Encoding</translation>
    </message>
</context>
<context>
    <name>WineRun</name>
    <message>
        <source>&quot;%1&quot; é um programa do Windows; para executá-lo aqui é preciso o Wine (no Debian: sudo apt install wine).</source>
        <translation>&quot;%1&quot; is a Windows program; running it here needs Wine (on Debian: sudo apt install wine).</translation>
    </message>
</context>
<context>
    <name>vorn</name>
    <message>
        <source>Executando: </source>
        <translation>Running: </translation>
    </message>
    <message>
        <source>Erro de E/S: a pasta &quot;%1&quot; não existe.</source>
        <translation>I/O error: the folder &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Erro ao criar o arquivo temporário: %1</source>
        <translation>Error creating the temporary file: %1</translation>
    </message>
    <message>
        <source>Há uma compilação em andamento. Aguarde o seu término.</source>
        <translation>A build is in progress. Wait for it to finish.</translation>
    </message>
    <message>
        <source>Erro: Não há nenhum projeto selecionado atualmente!</source>
        <translation>Error: No project is currently selected!</translation>
    </message>
    <message>
        <source>Mensagens demais: parte delas não é listada (os contadores de erros e advertências seguem completos).</source>
        <translation>Too many messages: some of them are not listed (the error and warning counts stay complete).</translation>
    </message>
    <message>
        <source>Não foi possível ler a pasta %1: %2</source>
        <translation>Could not read the folder %1: %2</translation>
    </message>
    <message>
        <source>Pasta não encontrada: %1</source>
        <translation>Folder not found: %1</translation>
    </message>
    <message>
        <source>  Nenhuma diferença encontrada.</source>
        <translation>  No differences found.</translation>
    </message>
    <message>
        <source>Processo cancelado pelo usuário</source>
        <translation>Process cancelled by the user</translation>
    </message>
    <message>
        <source>Falha na execução, retornou: %1</source>
        <translation>Execution failed, returned: %1</translation>
    </message>
    <message>
        <source>%1 (falha na execução, retornou: %2)</source>
        <translation>%1 (execution failed, returned: %2)</translation>
    </message>
    <message>
        <source>Unable to find application %1</source>
        <translation>Unable to find application %1</translation>
    </message>
    <message>
        <source>Copiando arquivo &quot;%1&quot; para &quot;%2&quot;...</source>
        <translation>Copying file &quot;%1&quot; to &quot;%2&quot;...</translation>
    </message>
    <message>
        <source>Endereços ftp não são suportados: %1</source>
        <translation>FTP addresses are not supported: %1</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Erro ao abrir o arquivo ZIP &quot;%1&quot;: %2</source>
        <translation>Error opening the ZIP file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Erro ao gravar o arquivo ZIP &quot;%1&quot;: %2</source>
        <translation>Error writing the ZIP file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;</source>
        <translation>Could not create the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Entrada ignorada, fora da pasta de destino: %1</source>
        <translation>Entry skipped, outside the destination folder: %1</translation>
    </message>
    <message>
        <source>Entrada ignorada, passaria por um link simbólico na pasta de destino: %1</source>
        <translation>Entry skipped, it would pass through a symbolic link in the destination folder: %1</translation>
    </message>
    <message>
        <source>O programa terminou com o código</source>
        <translation>The program ended with code</translation>
    </message>
    <message>
        <source>Pressione Enter para fechar</source>
        <translation>Press Enter to close</translation>
    </message>
    <message>
        <source>%1 pasta(s) adicionada(s), </source>
        <translation>%1 folder(s) added, </translation>
    </message>
    <message>
        <source>%1 pasta(s) excluída(s), </source>
        <translation>%1 folder(s) deleted, </translation>
    </message>
    <message>
        <source>%1 pasta(s) modificada(s), </source>
        <translation>%1 folder(s) modified, </translation>
    </message>
    <message>
        <source>%1 arquivo(s) adicionado(s), </source>
        <translation>%1 file(s) added, </translation>
    </message>
    <message>
        <source>%1 arquivo(s) modificado(s), </source>
        <translation>%1 file(s) modified, </translation>
    </message>
    <message>
        <source>%1 arquivo(s) excluído(s), </source>
        <translation>%1 file(s) deleted, </translation>
    </message>
    <message>
        <source>arquivo C deixado como está: nenhum estilo (.clang-format ou .ucf) encontrado</source>
        <translation>C file left as it is: no style (.clang-format or .ucf) found</translation>
    </message>
    <message>
        <source>arquivo C deixado como está: %1 não está instalado</source>
        <translation>C file left as it is: %1 is not installed</translation>
    </message>
    <message>
        <source>%1 não pôde ser iniciado: %2</source>
        <translation>%1 could not be started: %2</translation>
    </message>
    <message>
        <source>%1 não terminou em %2 s; o arquivo fica como está</source>
        <translation>%1 did not finish in %2 s; the file stays as it is</translation>
    </message>
    <message>
        <source>%1 falhou (%2); o arquivo fica como está: %3</source>
        <translation>%1 failed (%2); the file stays as it is: %3</translation>
    </message>
</context>
<context>
    <name>vorn::SourceText</name>
    <message>
        <source>Arquivo grande demais para a análise do código (mais de 16 MB): %1</source>
        <translation>File too large for code analysis (over 16 MB): %1</translation>
    </message>
    <message>
        <source>Arquivo grande demais para a análise do código (mais de 16 MB)</source>
        <translation>File too large for code analysis (over 16 MB)</translation>
    </message>
    <message>
        <source>Arquivo não encontrado: %1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo: %1</source>
        <translation>Could not read the file: %1</translation>
    </message>
</context>
<context>
    <name>vorn::TBrowserFindBar</name>
    <message>
        <source>Localizar na página</source>
        <translation>Find in page</translation>
    </message>
    <message>
        <source>Anterior (Shift+F3)</source>
        <translation>Previous (Shift+F3)</translation>
    </message>
    <message>
        <source>Próximo (F3)</source>
        <translation>Next (F3)</translation>
    </message>
    <message>
        <source>Fechar (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>Localizar:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>Não encontrado</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>vorn::TBuildTool</name>
    <message>
        <source>Saída</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Executar em &amp;terminal</source>
        <translation>Run in &amp;terminal</translation>
    </message>
    <message>
        <source>Comando do terminal...</source>
        <translation>Terminal command...</translation>
    </message>
    <message>
        <source>Comando do terminal</source>
        <translation>Terminal command</translation>
    </message>
    <message>
        <source>Terminal em que os programas rodam (em branco: o terminal padrão do sistema):</source>
        <translation>Terminal the programs run in (blank: the system&apos;s default terminal):</translation>
    </message>
    <message>
        <source>&amp;Compiladores...</source>
        <translation>&amp;Compilers...</translation>
    </message>
    <message>
        <source>P&amp;arâmetros...</source>
        <translation>P&amp;arameters...</translation>
    </message>
    <message>
        <source>C&amp;ompilar para PPO</source>
        <translation>C&amp;ompile to PPO</translation>
    </message>
    <message>
        <source>S&amp;cripts de Recompilação...</source>
        <translation>Re&amp;compile Scripts...</translation>
    </message>
    <message>
        <source>Nenhum Preset configurado para compilação</source>
        <translation>No Preset configured for building</translation>
    </message>
    <message>
        <source>Selecione um Preset para compilação</source>
        <translation>Select a Preset for building</translation>
    </message>
    <message>
        <source>O programa anterior ainda está em execução na página Saída. Deseja pará-lo e executar de novo?</source>
        <translation>The previous program is still running on the Output page. Do you want to stop it and run again?</translation>
    </message>
    <message>
        <source>Este projeto não está vinculado a nenhum PRESET de compilação! É necessário atrelar este projeto a pelo menos 1 compilador para poder utilizar esta opção.</source>
        <translation>This project is not linked to any build PRESET! You must link this project to at least 1 compiler to use this option.</translation>
    </message>
    <message>
        <source>Recompilando...</source>
        <translation>Recompiling...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Scripts para Recompilação do Projeto</source>
        <translation>Project Recompile Scripts</translation>
    </message>
    <message>
        <source>Preset %1 de %2: %3</source>
        <translation>Preset %1 of %2: %3</translation>
    </message>
    <message>
        <source>&amp;Compilar Somente</source>
        <translation>&amp;Compile Only</translation>
    </message>
    <message>
        <source>Co&amp;mpilar &amp;&amp; Executar</source>
        <translation>Co&amp;mpile &amp;&amp; Run</translation>
    </message>
    <message>
        <source>Com&amp;pilar tudo</source>
        <translation>Com&amp;pile All</translation>
    </message>
    <message>
        <source>&amp;Executar</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>E&amp;xecutar sem Debug</source>
        <translation>Run &amp;without Debugging</translation>
    </message>
    <message>
        <source>Pré-processar &amp;linha ou seleção</source>
        <translation>Preprocess &amp;line or selection</translation>
    </message>
    <message>
        <source>(o pré-processador não produz nada destas linhas)</source>
        <translation>(the preprocessor makes nothing of these lines)</translation>
    </message>
    <message>
        <source>Aviso: a pasta include do compilador Harbour não foi encontrada; as regras padrão (std.ch) ficam de fora</source>
        <translation>Warning: the Harbour compiler&apos;s include folder was not found; the standard rules (std.ch) are left out</translation>
    </message>
    <message>
        <source>Linha %1, coluna %2: %3</source>
        <translation>Line %1, column %2: %3</translation>
    </message>
    <message>
        <source>Pré-processado: %1, linha %2</source>
        <translation>Preprocessed: %1, line %2</translation>
    </message>
    <message>
        <source>Pré-processado: %1, linhas %2 a %3</source>
        <translation>Preprocessed: %1, lines %2 to %3</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>vorn::TCallHierarchyTool</name>
    <message>
        <source>%1 chamadas</source>
        <translation>%1 calls</translation>
    </message>
    <message>
        <source>Ponha o cursor em uma rotina e peça a hierarquia de chamadas.</source>
        <translation>Put the cursor on a routine and ask for the call hierarchy.</translation>
    </message>
    <message>
        <source>Rotina</source>
        <translation>Routine</translation>
    </message>
    <message>
        <source>Lugar</source>
        <translation>Place</translation>
    </message>
    <message>
        <source>Chamadas</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>Hierarquia de chamadas</source>
        <translation>Call hierarchy</translation>
    </message>
    <message>
        <source>&amp;Hierarquia de chamadas</source>
        <translation>Call &amp;hierarchy</translation>
    </message>
    <message>
        <source>Sem projeto: a hierarquia de chamadas vem do modelo do código de um projeto.</source>
        <translation>No project: the call hierarchy comes from a project&apos;s code model.</translation>
    </message>
    <message>
        <source>Nenhuma rotina no cursor.</source>
        <translation>No routine at the cursor.</translation>
    </message>
    <message>
        <source>Chamadas de %1</source>
        <translation>Calls of %1</translation>
    </message>
    <message>
        <source>Quem chama %1</source>
        <translation>Who calls %1</translation>
    </message>
    <message>
        <source>O que %1 chama</source>
        <translation>What %1 calls</translation>
    </message>
</context>
<context>
    <name>vorn::TChangePreferences</name>
    <message>
        <source>Preferências</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Diretório padrão para novos projetos:</source>
        <translation>Default folder for new projects:</translation>
    </message>
    <message>
        <source>Usada pelos templates (\%Z)</source>
        <translation>Used by the templates (\%Z)</translation>
    </message>
    <message>
        <source>Organização:</source>
        <translation>Organization:</translation>
    </message>
    <message>
        <source>&amp;Exibir processo de compilação</source>
        <translation>&amp;Show the build progress</translation>
    </message>
    <message>
        <source>&amp;Minimizar janela ao executar o projeto</source>
        <translation>&amp;Minimize the window when running the project</translation>
    </message>
    <message>
        <source>Criar &amp;cópia de segurança dos arquivos editados</source>
        <translation>Create &amp;backup copies of edited files</translation>
    </message>
    <message>
        <source>Número &amp;máximo de cópias por arquivo:</source>
        <translation>&amp;Maximum number of copies per file:</translation>
    </message>
    <message>
        <source>Automático (o do sistema)</source>
        <translation>Automatic (the system&apos;s)</translation>
    </message>
    <message>
        <source>Vale a partir da próxima vez que o programa for aberto.</source>
        <translation>Takes effect the next time the program is opened.</translation>
    </message>
    <message>
        <source>&amp;Idioma:</source>
        <translation>&amp;Language:</translation>
    </message>
    <message>
        <source>&amp;Geral</source>
        <translation>&amp;General</translation>
    </message>
    <message>
        <source>Somente fontes de largura fixa</source>
        <translation>Fixed-width fonts only</translation>
    </message>
    <message>
        <source>E&amp;xibir margem esquerda</source>
        <translation>Show &amp;left margin</translation>
    </message>
    <message>
        <source>Exibir &amp;margem direita</source>
        <translation>Show &amp;right margin</translation>
    </message>
    <message>
        <source>Exibir &amp;número das linhas</source>
        <translation>Show line &amp;numbers</translation>
    </message>
    <message>
        <source>Contagem inicia com &amp;ZERO</source>
        <translation>Count starts at &amp;ZERO</translation>
    </message>
    <message>
        <source>&amp;Destacar parênteses correspondentes</source>
        <translation>&amp;Highlight matching brackets</translation>
    </message>
    <message>
        <source>&amp;Fonte padrão do editor:</source>
        <translation>Default editor &amp;font:</translation>
    </message>
    <message>
        <source>Taman&amp;ho:</source>
        <translation>Si&amp;ze:</translation>
    </message>
    <message>
        <source>&amp;Visual</source>
        <translation>&amp;Visual</translation>
    </message>
    <message>
        <source>Usar recurso Smart&amp;Home</source>
        <translation>Use Smart&amp;Home</translation>
    </message>
    <message>
        <source>Usar recurso Smart&amp;Tab</source>
        <translation>Use Smart&amp;Tab</translation>
    </message>
    <message>
        <source>Usar recurso SmartE&amp;nd</source>
        <translation>Use SmartE&amp;nd</translation>
    </message>
    <message>
        <source>Tamanho da ta&amp;bulação:</source>
        <translation>Ta&amp;b size:</translation>
    </message>
    <message>
        <source>&amp;Bloco para indentação:</source>
        <translation>&amp;Indentation block:</translation>
    </message>
    <message>
        <source>&amp;Movimentação</source>
        <translation>&amp;Movement</translation>
    </message>
    <message>
        <source>Lembrar posição do cu&amp;rsor</source>
        <translation>Remember the cu&amp;rsor position</translation>
    </message>
    <message>
        <source>Lembrar posição dos marcad&amp;ores</source>
        <translation>Remember the book&amp;marks position</translation>
    </message>
    <message>
        <source>Remover espaços no fim da &amp;linha</source>
        <translation>Remove spaces at the end of the &amp;line</translation>
    </message>
    <message>
        <source>Con&amp;verter TAB por espaços</source>
        <translation>Con&amp;vert TAB to spaces</translation>
    </message>
    <message>
        <source>&amp;Iniciar pesquisa a partir da posição atual do cursor</source>
        <translation>&amp;Start searching from the current cursor position</translation>
    </message>
    <message>
        <source>&amp;Forçar DOS (OEM) charset</source>
        <translation>&amp;Force the DOS (OEM) charset</translation>
    </message>
    <message>
        <source>&amp;Opções Diversas</source>
        <translation>&amp;Various Options</translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>&amp;Formato para Data:</source>
        <translation>&amp;Date format:</translation>
    </message>
    <message>
        <source>Forma&amp;to para Hora:</source>
        <translation>&amp;Time format:</translation>
    </message>
    <message>
        <source>&amp;Data &amp;&amp; Hora</source>
        <translation>&amp;Date &amp;&amp; Time</translation>
    </message>
    <message>
        <source>&amp;Editor</source>
        <translation>&amp;Editor</translation>
    </message>
    <message>
        <source>Cor do texto</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>Cor de fundo</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>&amp;Negrito</source>
        <translation>&amp;Bold</translation>
    </message>
    <message>
        <source>&amp;Itálico</source>
        <translation>&amp;Italic</translation>
    </message>
    <message>
        <source>&amp;Sublinhado</source>
        <translation>&amp;Underline</translation>
    </message>
    <message>
        <source>&amp;Cores</source>
        <translation>&amp;Colours</translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Remover</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Palavra:</source>
        <translation>Word:</translation>
    </message>
    <message>
        <source>Pala&amp;vras Reservadas</source>
        <translation>Reserved &amp;Words</translation>
    </message>
    <message>
        <source>Restaurar Padrão</source>
        <translation>Restore Defaults</translation>
    </message>
    <message>
        <source>Deseja realmente descartar estas informações e restaurar estas opções para o padrão original da VornStudio?</source>
        <translation>Do you really want to discard this information and restore these options to VornStudio&apos;s original defaults?</translation>
    </message>
    <message>
        <source>Restaurar?</source>
        <translation>Restore?</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo de palavras reservadas: %1</source>
        <translation>Could not write the reserved words file: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar as preferências: %1</source>
        <translation>Could not write the preferences: %1</translation>
    </message>
    <message>
        <source>Formatos de data e hora:

d       dia sem zero à esquerda (1-31)
dd      dia com zero à esquerda (01-31)
ddd     nome abreviado do dia (dom-sáb)
dddd    nome completo do dia
ddddd   data no formato curto do sistema
dddddd  data no formato longo do sistema
m       mês sem zero à esquerda (1-12)
mm      mês com zero à esquerda (01-12)
mmm     nome abreviado do mês
mmmm    nome completo do mês
yy      ano com dois dígitos
yyyy    ano com quatro dígitos
h, hh   hora sem / com zero à esquerda
n, nn   minuto sem / com zero à esquerda
        (m e mm logo depois de h ou hh também são minutos)
s, ss   segundo sem / com zero à esquerda
z, zzz  milissegundo sem / com zeros à esquerda
am/pm   relógio de 12 horas, seguido de am ou pm
a/p     relógio de 12 horas, seguido de a ou p
ampm    relógio de 12 horas, com o texto de manhã/tarde do sistema
/       separador de data
:       separador de hora
&quot;xx&quot;    texto entre aspas (duplas ou simples), como está
</source>
        <translation>Date and time formats:

d       day without a leading zero (1-31)
dd      day with a leading zero (01-31)
ddd     abbreviated day name (Sun-Sat)
dddd    full day name
ddddd   date in the system&apos;s short format
dddddd  date in the system&apos;s long format
m       month without a leading zero (1-12)
mm      month with a leading zero (01-12)
mmm     abbreviated month name
mmmm    full month name
yy      year with two digits
yyyy    year with four digits
h, hh   hour without / with a leading zero
n, nn   minute without / with a leading zero
        (m and mm right after h or hh are minutes too)
s, ss   second without / with a leading zero
z, zzz  millisecond without / with leading zeros
am/pm   12-hour clock, followed by am or pm
a/p     12-hour clock, followed by a or p
ampm    12-hour clock, with the system&apos;s morning/afternoon text
/       date separator
:       time separator
&quot;xx&quot;    text between quotes (double or single), as it is
</translation>
    </message>
    <message>
        <source>Programa posto na frente de cada compilação (nunca da linkedição): distcc manda as compilações para as máquinas de DISTCC_HOSTS, ccache guarda os objetos, &quot;ccache distcc&quot; faz os dois. Vazio: nenhum.</source>
        <translation>Program put in front of each compile (never the link): distcc sends the compiles to the machines of DISTCC_HOSTS, ccache keeps the objects, &quot;ccache distcc&quot; does both. Blank: none.</translation>
    </message>
    <message>
        <source>&amp;Lançador de compilação:</source>
        <translation>Compile &amp;launcher:</translation>
    </message>
    <message>
        <source>Abrir a lista de &amp;complementação ao digitar</source>
        <translation>Open the &amp;completion list while typing</translation>
    </message>
    <message>
        <source>Caracteres digitados &amp;antes de abrir:</source>
        <translation>Characters typed &amp;before it opens:</translation>
    </message>
    <message>
        <source>&amp;Esquema de teclas:</source>
        <translation>&amp;Key scheme:</translation>
    </message>
    <message>
        <source>Clássico: as teclas de sempre. VS Code: F5 depura, F9 alterna o ponto de parada, F12 vai à declaração, Ctrl+H substitui, Ctrl+W fecha a aba.</source>
        <translation>Classic: the usual keys. VS Code: F5 debugs, F9 toggles the breakpoint, F12 goes to the declaration, Ctrl+H replaces, Ctrl+W closes the tab.</translation>
    </message>
</context>
<context>
    <name>vorn::TCodeDocument</name>
    <message>
        <source>As linhas longas deste arquivo foram quebradas para a exibição; gravar este texto mudaria o conteúdo, e nada foi gravado.</source>
        <translation>The long lines of this file were wrapped for display; saving this text would change its content, and nothing was saved.</translation>
    </message>
    <message>
        <source>O texto contém caracteres que a codificação do arquivo não comporta (%1); nada foi gravado.</source>
        <translation>The text contains characters the file&apos;s encoding cannot hold (%1); nothing was saved.</translation>
    </message>
    <message>
        <source>Ocorreu um erro durante a gravação dos dados deste arquivo no disco.</source>
        <translation>An error occurred while writing this file&apos;s data to disk.</translation>
    </message>
    <message>
        <source>A mensagem gerada foi:</source>
        <translation>The message was:</translation>
    </message>
</context>
<context>
    <name>vorn::TCodeInsightTool</name>
    <message>
        <source>Correções rápidas...</source>
        <translation>Quick fixes...</translation>
    </message>
    <message>
        <source>Colorir os nomes pelo &amp;que são</source>
        <translation>Colour names by what they &amp;are</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Nenhuma correção aqui</source>
        <translation>No fix here</translation>
    </message>
    <message>
        <source>O arquivo está aberto somente para leitura.</source>
        <translation>The file is open read-only.</translation>
    </message>
    <message>
        <source>linha %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>%1: as linhas com - saem, as com + entram.</source>
        <translation>%1: the lines with - go, those with + come in.</translation>
    </message>
    <message>
        <source>&amp;Aplicar</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>O texto mudou desde a visualização: a correção não foi feita.</source>
        <translation>The text changed since the preview: the fix was not made.</translation>
    </message>
</context>
<context>
    <name>vorn::TCollectionDialog</name>
    <message>
        <source>&amp;Membros da Lista:</source>
        <translation>&amp;List members:</translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>&amp;Propriedades:</source>
        <translation>&amp;Properties:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>vorn::TColorPalette</name>
    <message>
        <source>Paleta de Cores</source>
        <translation>Colour Palette</translation>
    </message>
</context>
<context>
    <name>vorn::TCompilerForm</name>
    <message>
        <source>Compilando...</source>
        <translation>Compiling...</translation>
    </message>
    <message>
        <source>Projeto</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Compilador:</source>
        <translation>Compiler:</translation>
    </message>
    <message>
        <source>Destino:</source>
        <translation>Target:</translation>
    </message>
    <message>
        <source>Erros:</source>
        <translation>Errors:</translation>
    </message>
    <message>
        <source>Advertências:</source>
        <translation>Warnings:</translation>
    </message>
    <message>
        <source>Cancelando...</source>
        <translation>Cancelling...</translation>
    </message>
</context>
<context>
    <name>vorn::TCompilerOptions</name>
    <message>
        <source>Compiladores</source>
        <translation>Compilers</translation>
    </message>
    <message>
        <source>Script anexo: </source>
        <translation>Attached script: </translation>
    </message>
    <message>
        <source>&lt;Sem Script em anexo!&gt;</source>
        <translation>&lt;No attached script!&gt;</translation>
    </message>
    <message>
        <source>Versão do Compilador</source>
        <translation>Compiler Version</translation>
    </message>
    <message>
        <source>Clique em Adicionar para registrar um novo<byte value="xd"/>
compilador que seja suportado por este script.</source>
        <translation>Click Add to register a new
compiler supported by this script.</translation>
    </message>
    <message>
        <source>Editar &amp;XML</source>
        <translation>Edit &amp;XML</translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Editar</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Editar CompilerList</source>
        <translation>Edit CompilerList</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>É necessário selecionar um item antes de utilizar a opção EDITAR para alterar o seu conteúdo. Se desejar incluir um novo, clique na opção &quot;Adicionar&quot;.</source>
        <translation>You must select an item before using the EDIT option to change its content. To add a new one, click &quot;Add&quot;.</translation>
    </message>
    <message>
        <source>Deseja excluir este item &quot;%1&quot; da listagem?</source>
        <translation>Delete the item &quot;%1&quot; from the list?</translation>
    </message>
    <message>
        <source>Você deve selecionar um item da lista para edição!</source>
        <translation>You must select an item of the list to edit!</translation>
    </message>
    <message>
        <source>Nenhum dos arquivos relacionados com este script foram encontrados no disco para edição.</source>
        <translation>None of the files related to this script were found on disk for editing.</translation>
    </message>
    <message>
        <source>Os arquivos relacionados com este script foram abertos e estão disponíveis para edição assim que você fechar esta janela.</source>
        <translation>The files related to this script were opened and are available for editing as soon as you close this window.</translation>
    </message>
    <message>
        <source>O arquivo com a lista de compiladores fora aberto e está disponível para edição assim que você fechar esta janela.</source>
        <translation>The file with the list of compilers was opened and is available for editing as soon as you close this window.</translation>
    </message>
</context>
<context>
    <name>vorn::TCompilerPathOptions</name>
    <message>
        <source>Configurar Paths</source>
        <translation>Configure Paths</translation>
    </message>
    <message>
        <source>Editar a lista de pastas</source>
        <translation>Edit the list of folders</translation>
    </message>
    <message>
        <source>Versão do Compilador:</source>
        <translation>Compiler Version:</translation>
    </message>
    <message>
        <source>Nome desta configuração</source>
        <translation>Name of this configuration</translation>
    </message>
    <message>
        <source>SET PATH:</source>
        <translation>SET PATH:</translation>
    </message>
    <message>
        <source>Pastas à SET PATH</source>
        <translation>Folders for SET PATH</translation>
    </message>
    <message>
        <source>SET INCLUDE:</source>
        <translation>SET INCLUDE:</translation>
    </message>
    <message>
        <source>Pastas à SET INCLUDE</source>
        <translation>Folders for SET INCLUDE</translation>
    </message>
    <message>
        <source>SET LIB:</source>
        <translation>SET LIB:</translation>
    </message>
    <message>
        <source>Pastas à SET LIB</source>
        <translation>Folders for SET LIB</translation>
    </message>
    <message>
        <source>SET OBJ:</source>
        <translation>SET OBJ:</translation>
    </message>
    <message>
        <source>Pastas à SET OBJ</source>
        <translation>Folders for SET OBJ</translation>
    </message>
    <message>
        <source>DEFINES:</source>
        <translation>DEFINES:</translation>
    </message>
    <message>
        <source>Constantes separadas por ;</source>
        <translation>Constants separated by ;</translation>
    </message>
    <message>
        <source>Versão detectada:</source>
        <translation>Detected version:</translation>
    </message>
    <message>
        <source>Localização:</source>
        <translation>Location:</translation>
    </message>
    <message>
        <source>&amp;Checar sub-pastas automaticamente</source>
        <translation>&amp;Check subfolders automatically</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vorn::TDbfEditor</name>
    <message>
        <source>Campos</source>
        <translation>Fields</translation>
    </message>
    <message>
        <source>Índices</source>
        <translation>Indexes</translation>
    </message>
    <message>
        <source>Dados</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Estrutura</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Decimais</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>Comentários</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Primeiro</source>
        <translation>First</translation>
    </message>
    <message>
        <source>Anterior</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Próximo</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Último</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Ocultar excluídos</source>
        <translation>Hide deleted</translation>
    </message>
    <message>
        <source>Página de código:</source>
        <translation>Code page:</translation>
    </message>
    <message>
        <source>Do arquivo</source>
        <translation>From the file</translation>
    </message>
    <message>
        <source>Copiar registros</source>
        <translation>Copy records</translation>
    </message>
    <message>
        <source>Recompilar</source>
        <translation>Recompile</translation>
    </message>
    <message>
        <source>Não foi possível abrir a tabela %1:
%2</source>
        <translation>Could not open the table %1:
%2</translation>
    </message>
    <message>
        <source>( Desconhecido )</source>
        <translation>( Unknown )</translation>
    </message>
    <message>
        <source>%1 — registro %2</source>
        <translation>%1 — record %2</translation>
    </message>
    <message>
        <source>Do arquivo (%1)</source>
        <translation>From the file (%1)</translation>
    </message>
    <message>
        <source>%1 registros</source>
        <translation>%1 records</translation>
    </message>
    <message>
        <source>, %1 exibidos (excluídos ocultos)</source>
        <translation>, %1 shown (deleted hidden)</translation>
    </message>
    <message>
        <source> (o cabeçalho indica %1; o arquivo está incompleto)</source>
        <translation> (the header says %1; the file is incomplete)</translation>
    </message>
    <message>
        <source> — memos ilegíveis: </source>
        <translation> — unreadable memos: </translation>
    </message>
    <message>
        <source>Gravar</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Grava as alterações ainda não gravadas (Ctrl+S)</source>
        <translation>Writes the changes not yet written (Ctrl+S)</translation>
    </message>
    <message>
        <source>Desfazer</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Desfaz a última alteração ainda não gravada (Ctrl+Z)</source>
        <translation>Undoes the last change not yet written (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Incluir</source>
        <translation>Append</translation>
    </message>
    <message>
        <source>Inclui um registro em branco no fim da tabela</source>
        <translation>Appends a blank record at the end of the table</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Marca o registro atual como excluído</source>
        <translation>Marks the current record as deleted</translation>
    </message>
    <message>
        <source>Recuperar</source>
        <translation>Recover</translation>
    </message>
    <message>
        <source>Desmarca a exclusão do registro atual</source>
        <translation>Unmarks the current record&apos;s deletion</translation>
    </message>
    <message>
        <source>Ordem:</source>
        <translation>Order:</translation>
    </message>
    <message>
        <source>Localizar chave (Enter)</source>
        <translation>Seek key (Enter)</translation>
    </message>
    <message>
        <source>Desfazer alteração</source>
        <translation>Undo change</translation>
    </message>
    <message>
        <source>Editar memo...</source>
        <translation>Edit memo...</translation>
    </message>
    <message>
        <source>Nada foi gravado em %1: %2</source>
        <translation>Nothing was written to %1: %2</translation>
    </message>
    <message>
        <source>A tabela %1 tem alterações ainda não gravadas. Deseja gravá-las?</source>
        <translation>The table %1 has changes not yet written. Write them?</translation>
    </message>
    <message>
        <source>Natural (número do registro)</source>
        <translation>Natural (record number)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>o índice %1 ao lado da tabela não pode ser mantido aqui (%2); a tabela não é alterada</source>
        <translation>index %1 beside the table cannot be kept here (%2); the table is not changed</translation>
    </message>
    <message>
        <source>  (decrescente)</source>
        <translation>  (descending)</translation>
    </message>
    <message>
        <source>  (único)</source>
        <translation>  (unique)</translation>
    </message>
    <message>
        <source>Escolha a ordem de um índice para localizar uma chave</source>
        <translation>Choose an index&apos;s order to seek a key</translation>
    </message>
    <message>
        <source>Chave não encontrada: %1</source>
        <translation>Key not found: %1</translation>
    </message>
    <message>
        <source> — %1 registro(s) com alterações não gravadas</source>
        <translation> — %1 record(s) with changes not written</translation>
    </message>
    <message>
        <source>Filtro: expressão xBase (Enter)</source>
        <translation>Filter: xBase expression (Enter)</translation>
    </message>
    <message>
        <source>Filtro inválido: %1</source>
        <translation>Invalid filter: %1</translation>
    </message>
    <message>
        <source>, %1 no filtro</source>
        <translation>, %1 in the filter</translation>
    </message>
    <message>
        <source>Alterar estrutura...</source>
        <translation>Change structure...</translation>
    </message>
    <message>
        <source>Compactar (pack)...</source>
        <translation>Pack...</translation>
    </message>
    <message>
        <source>Apagar todos os registros (zap)...</source>
        <translation>Delete all records (zap)...</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Exportar JSON...</source>
        <translation>Export JSON...</translation>
    </message>
    <message>
        <source>Importar CSV...</source>
        <translation>Import CSV...</translation>
    </message>
    <message>
        <source>Tabela</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Estrutura, pack, zap, exportar e importar</source>
        <translation>Structure, pack, zap, export and import</translation>
    </message>
    <message>
        <source>Grave ou desfaça as alterações pendentes antes de mudar a estrutura</source>
        <translation>Save or undo the pending changes before changing the structure</translation>
    </message>
    <message>
        <source>A estrutura de %1 não foi mudada: %2</source>
        <translation>The structure of %1 was not changed: %2</translation>
    </message>
    <message>
        <source>Estrutura alterada (%1 registros); a tabela anterior está em %2 e os índices em cópias %3</source>
        <translation>Structure changed (%1 records); the previous table is in %2 and the indexes in %3 copies</translation>
    </message>
    <message>
        <source>Grave ou desfaça as alterações pendentes antes</source>
        <translation>Save or undo the pending changes first</translation>
    </message>
    <message>
        <source>O zap de %1 não foi feito: %2</source>
        <translation>The zap of %1 was not done: %2</translation>
    </message>
    <message>
        <source>O pack de %1 não foi feito: %2</source>
        <translation>The pack of %1 was not done: %2</translation>
    </message>
    <message>
        <source>%1 registros ficaram; a tabela anterior está em %2</source>
        <translation>%1 records remain; the previous table is in %2</translation>
    </message>
    <message>
        <source>Nada foi exportado: %1</source>
        <translation>Nothing was exported: %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar %1: %2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>Exportado para %1</source>
        <translation>Exported to %1</translation>
    </message>
    <message>
        <source>Não foi possível ler %1: %2</source>
        <translation>Could not read %1: %2</translation>
    </message>
    <message>
        <source>importação interrompida depois de %1 registros: %2</source>
        <translation>import stopped after %1 records: %2</translation>
    </message>
    <message>
        <source>%1 registros importados de %2</source>
        <translation>%1 records imported from %2</translation>
    </message>
    <message>
        <source>Apagar todos os %1 registros de %2? A tabela como está fica em %3.</source>
        <translation>Delete all %1 records of %2? The table as it is stays in %3.</translation>
    </message>
    <message>
        <source>Retirar de %1 os registros excluídos? A tabela como está fica em %2.</source>
        <translation>Take the deleted records out of %1? The table as it is stays in %2.</translation>
    </message>
    <message>
        <source>Exportar JSON</source>
        <translation>Export JSON</translation>
    </message>
    <message>
        <source>Exportar CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation>JSON (*.json)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Importar CSV</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>CSV (*.csv);;Todos os arquivos (*)</source>
        <translation>CSV (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>%1: não é desta tabela (%2); não é usado nem mantido</source>
        <translation>%1: not this table&apos;s (%2); neither used nor kept</translation>
    </message>
</context>
<context>
    <name>vorn::TDbfRecordModel</name>
    <message>
        <source>(registro ilegível)</source>
        <translation>(unreadable record)</translation>
    </message>
    <message>
        <source>registro %1 ilegível</source>
        <translation>record %1 unreadable</translation>
    </message>
    <message>
        <source>o valor do campo %1 tem caracteres que a página de código da tabela não tem</source>
        <translation>the value of field %1 has characters the table&apos;s code page lacks</translation>
    </message>
</context>
<context>
    <name>vorn::TDbfStructureDialog</name>
    <message>
        <source>Alterar estrutura</source>
        <translation>Change structure</translation>
    </message>
    <message>
        <source>Renomeie, mude o tipo ou o tamanho, exclua ou inclua campos. Os valores são convertidos antes de gravar; um valor que não couber interrompe a mudança. A tabela anterior e seus índices ficam em cópias .bak ao lado dela.</source>
        <translation>Rename fields, change their type or length, remove or add fields. The values are converted before anything is written; a value that does not fit stops the change. The previous table and its indexes stay in .bak copies beside it.</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Decimais</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>Incluir campo</source>
        <translation>Add field</translation>
    </message>
    <message>
        <source>Excluir campo</source>
        <translation>Remove field</translation>
    </message>
    <message>
        <source>Caractere</source>
        <translation>Character</translation>
    </message>
    <message>
        <source>Numérico</source>
        <translation>Numeric</translation>
    </message>
    <message>
        <source>Flutuante</source>
        <translation>Float</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Lógico</source>
        <translation>Logical</translation>
    </message>
    <message>
        <source>Memo</source>
        <translation>Memo</translation>
    </message>
</context>
<context>
    <name>vorn::TDebuggerTool</name>
    <message>
        <source>O programa não está em depuração.</source>
        <translation>The program is not being debugged.</translation>
    </message>
    <message>
        <source>Rotina</source>
        <translation>Routine</translation>
    </message>
    <message>
        <source>Módulo</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Expressão</source>
        <translation>Expression</translation>
    </message>
    <message>
        <source>Adicionar inspeção</source>
        <translation>Add watch</translation>
    </message>
    <message>
        <source>Remover inspeção</source>
        <translation>Remove watch</translation>
    </message>
    <message>
        <source>Expressão a avaliar (Enter), com o programa parado</source>
        <translation>Expression to evaluate (Enter), with the program stopped</translation>
    </message>
    <message>
        <source>Pilha de chamadas</source>
        <translation>Call Stack</translation>
    </message>
    <message>
        <source>Variáveis</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Inspeção</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>Depuração</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>&amp;Continue</translation>
    </message>
    <message>
        <source>&amp;Passar por cima</source>
        <translation>Step &amp;Over</translation>
    </message>
    <message>
        <source>&amp;Entrar</source>
        <translation>Step &amp;Into</translation>
    </message>
    <message>
        <source>&amp;Sair da rotina</source>
        <translation>Step O&amp;ut</translation>
    </message>
    <message>
        <source>Executar até o c&amp;ursor</source>
        <translation>Run to c&amp;ursor</translation>
    </message>
    <message>
        <source>P&amp;ausar</source>
        <translation>P&amp;ause</translation>
    </message>
    <message>
        <source>Pa&amp;rar</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>A&amp;lternar ponto de parada</source>
        <translation>&amp;Toggle breakpoint</translation>
    </message>
    <message>
        <source>Con&amp;dição do ponto de parada...</source>
        <translation>Breakpoint con&amp;dition...</translation>
    </message>
    <message>
        <source>Condição do ponto de parada</source>
        <translation>Breakpoint condition</translation>
    </message>
    <message>
        <source>sempre</source>
        <translation>always</translation>
    </message>
    <message>
        <source>toda passagem</source>
        <translation>every pass</translation>
    </message>
    <message>
        <source>Linha %1 de %2</source>
        <translation>Line %1 of %2</translation>
    </message>
    <message>
        <source>Parar quando (expressão):</source>
        <translation>Stop when (expression):</translation>
    </message>
    <message>
        <source>Na passagem (5, &gt;5, &gt;=5, %5):</source>
        <translation>On pass (5, &gt;5, &gt;=5, %5):</translation>
    </message>
    <message>
        <source>Os pontos de parada de %1 não chegaram ao programa: %2</source>
        <translation>The breakpoints of %1 did not reach the program: %2</translation>
    </message>
    <message>
        <source>O programa não pôde ser depurado: %1</source>
        <translation>The program could not be debugged: %1</translation>
    </message>
    <message>
        <source>Executando...</source>
        <translation>Running...</translation>
    </message>
    <message>
        <source>O programa terminou (código %1).</source>
        <translation>The program ended (code %1).</translation>
    </message>
    <message>
        <source>Erro de execução: %1</source>
        <translation>Run-time error: %1</translation>
    </message>
    <message>
        <source>Parado num ponto de parada.</source>
        <translation>Stopped at a breakpoint.</translation>
    </message>
    <message>
        <source>Pausado.</source>
        <translation>Paused.</translation>
    </message>
    <message>
        <source>Parado.</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>(%1 não foi encontrado no projeto)</source>
        <translation>(%1 was not found in the project)</translation>
    </message>
    <message>
        <source>%1 não foi alterada: %2</source>
        <translation>%1 was not changed: %2</translation>
    </message>
    <message>
        <source>(o programa não está parado)</source>
        <translation>(the program is not stopped)</translation>
    </message>
    <message>
        <source>Locais</source>
        <translation>Locals</translation>
    </message>
    <message>
        <source>Estáticas</source>
        <translation>Statics</translation>
    </message>
    <message>
        <source>Privadas</source>
        <translation>Privates</translation>
    </message>
    <message>
        <source>Públicas</source>
        <translation>Publics</translation>
    </message>
    <message>
        <source>Os pontos de parada guardados em %1 não puderam ser lidos; o arquivo foi mantido como %1.damaged</source>
        <translation>The breakpoints kept in %1 could not be read; the file was kept as %1.damaged</translation>
    </message>
    <message>
        <source>Entrada do programa: Enter envia a linha, Ctrl+D encerra a entrada</source>
        <translation>Program input: Enter sends the line, Ctrl+D ends the input</translation>
    </message>
    <message>
        <source>Copiar valor</source>
        <translation>Copy value</translation>
    </message>
    <message>
        <source>Parado num ponto de parada: %1</source>
        <translation>Stopped at a breakpoint: %1</translation>
    </message>
    <message>
        <source>mais %1 de %2 (clique duas vezes para mostrar)</source>
        <translation>%1 more of %2 (double-click to show)</translation>
    </message>
    <message>
        <source>Áreas de trabalho</source>
        <translation>Work areas</translation>
    </message>
    <message>
        <source>Nenhuma tabela aberta</source>
        <translation>No table open</translation>
    </message>
    <message>
        <source>  registro %1</source>
        <translation>  record %1</translation>
    </message>
    <message>
        <source> de %1</source>
        <translation> of %1</translation>
    </message>
</context>
<context>
    <name>vorn::TDesignOverlay</name>
    <message>
        <source>Mover</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Redimensionar</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Recor&amp;tar</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>C&amp;olar</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Duplicar</source>
        <translation>&amp;Duplicate</translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Alinhar</source>
        <translation>&amp;Align</translation>
    </message>
    <message>
        <source>Pela &amp;esquerda</source>
        <translation>&amp;Left sides</translation>
    </message>
    <message>
        <source>Pela &amp;direita</source>
        <translation>&amp;Right sides</translation>
    </message>
    <message>
        <source>Pelo &amp;topo</source>
        <translation>&amp;Tops</translation>
    </message>
    <message>
        <source>Pela &amp;base</source>
        <translation>&amp;Bottoms</translation>
    </message>
    <message>
        <source>Centros na &amp;horizontal</source>
        <translation>&amp;Horizontal centres</translation>
    </message>
    <message>
        <source>Centros na &amp;vertical</source>
        <translation>&amp;Vertical centres</translation>
    </message>
    <message>
        <source>Mesma &amp;largura</source>
        <translation>Same &amp;width</translation>
    </message>
    <message>
        <source>Mesma &amp;altura</source>
        <translation>Same &amp;height</translation>
    </message>
</context>
<context>
    <name>vorn::TDesignSurface</name>
    <message>
        <source>A página não foi lida.</source>
        <translation>The page was not read.</translation>
    </message>
    <message>
        <source>Inserir %1</source>
        <translation>Insert %1</translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Mover</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Redimensionar</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Alinhar</source>
        <translation>Align</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>vorn::TDesktop</name>
    <message>
        <source>Liberar Edição</source>
        <translation>Allow Editing</translation>
    </message>
    <message>
        <source>Somente Leitura</source>
        <translation>Read Only</translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation>Explorer</translation>
    </message>
    <message>
        <source>Projeto</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>Estrutura</source>
        <translation>Structure</translation>
    </message>
    <message>
        <source>Mensagens do compilador</source>
        <translation>Compiler messages</translation>
    </message>
    <message>
        <source>Registro do compilador</source>
        <translation>Compiler log</translation>
    </message>
    <message>
        <source>Mensagens</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>&amp;Abrir</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Abrir arquivo(s)...</source>
        <translation>Open file(s)...</translation>
    </message>
    <message>
        <source>&amp;Arquivo PRG</source>
        <translation>&amp;PRG File</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Salvar como...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>Salvar tudo</source>
        <translation>Save all</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Fechar tudo</source>
        <translation>Close all</translation>
    </message>
    <message>
        <source>Fechar tudo exceto atual</source>
        <translation>Close all but current</translation>
    </message>
    <message>
        <source>Reler arquivo</source>
        <translation>Reload file</translation>
    </message>
    <message>
        <source>Salvar e Sair</source>
        <translation>Save and Exit</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Refazer</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Recortar</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>De&amp;letar</source>
        <translation>De&amp;lete</translation>
    </message>
    <message>
        <source>Selecionar tudo</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Esta listagem não pode ser editada.</source>
        <translation>This listing cannot be edited.</translation>
    </message>
    <message>
        <source>&amp;Alternar Painel da esquerda</source>
        <translation>Toggle the &amp;left panel</translation>
    </message>
    <message>
        <source>Alternar Painel de &amp;mensagens</source>
        <translation>Toggle the &amp;messages panel</translation>
    </message>
    <message>
        <source>&amp;Anterior</source>
        <translation>&amp;Previous</translation>
    </message>
    <message>
        <source>&amp;Próxima</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Arquivos &amp;recentes</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>Projetos r&amp;ecentes</source>
        <translation>R&amp;ecent projects</translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>En&amp;viar</source>
        <translation>Se&amp;nd</translation>
    </message>
    <message>
        <source>&amp;Editar</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Inserir</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>Con&amp;verter</source>
        <translation>Con&amp;vert</translation>
    </message>
    <message>
        <source>&amp;Marcadores</source>
        <translation>&amp;Bookmarks</translation>
    </message>
    <message>
        <source>&amp;Definir</source>
        <translation>&amp;Set</translation>
    </message>
    <message>
        <source>&amp;Ir para</source>
        <translation>&amp;Go to</translation>
    </message>
    <message>
        <source>&amp;Ferramentas</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Seleção</source>
        <translation>&amp;Selection</translation>
    </message>
    <message>
        <source>&amp;Comentar</source>
        <translation>&amp;Comment</translation>
    </message>
    <message>
        <source>En&amp;volver</source>
        <translation>Enclos&amp;e</translation>
    </message>
    <message>
        <source>&amp;Projeto</source>
        <translation>&amp;Project</translation>
    </message>
    <message>
        <source>E&amp;xecutar</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>&amp;Depurar</source>
        <translation>&amp;Debug</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Padrão</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Templates</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Janelas</source>
        <translation>&amp;Windows</translation>
    </message>
    <message>
        <source>Aj&amp;uda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Projeto: </source>
        <translation>Project: </translation>
    </message>
    <message>
        <source>Estrutura do Projeto</source>
        <translation>Project Structure</translation>
    </message>
    <message>
        <source>Recolher</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>Ocultar todos os Painéis</source>
        <translation>Hide all Panels</translation>
    </message>
    <message>
        <source>Exibir todos os Painéis</source>
        <translation>Show all Panels</translation>
    </message>
    <message>
        <source>Abrir muitos arquivos, pode consumir memória em excesso. Tem certeza que deseja abrir estes %1 arquivos ao mesmo tempo?</source>
        <translation>Opening many files may use too much memory. Are you sure you want to open these %1 files at once?</translation>
    </message>
    <message>
        <source>Abrir %1 arquivos</source>
        <translation>Open %1 files</translation>
    </message>
    <message>
        <source>&amp;Formulário</source>
        <translation>&amp;Form</translation>
    </message>
    <message>
        <source>&amp;Explorar arquivos</source>
        <translation>&amp;Explore files</translation>
    </message>
    <message>
        <source>Exibir todos os Paineis</source>
        <translation>Show all Panels</translation>
    </message>
    <message>
        <source>A&amp;lternar Painel da direita</source>
        <translation>Toggle the &amp;right panel</translation>
    </message>
    <message>
        <source>Exi&amp;bir Régua</source>
        <translation>Show &amp;Ruler</translation>
    </message>
    <message>
        <source>E&amp;xecutar arquivo selecionado...</source>
        <translation>Run the selected &amp;file...</translation>
    </message>
    <message>
        <source>Selecione um arquivo primeiramente para poder executá-lo!</source>
        <translation>Select a file first to be able to run it!</translation>
    </message>
    <message>
        <source>Não foi possível executar: </source>
        <translation>Could not run: </translation>
    </message>
    <message>
        <source>Nenhum programa abre este arquivo: </source>
        <translation>No program opens this file: </translation>
    </message>
    <message>
        <source>&amp;Listar todas...</source>
        <translation>&amp;List all...</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Ordenar por Pastas, por Grupos ou por Tipos</source>
        <translation>Sort by Folders, by Groups or by Types</translation>
    </message>
    <message>
        <source>Copiar caminho</source>
        <translation>Copy path</translation>
    </message>
    <message>
        <source>(Sem título %1)</source>
        <translation>(Untitled %1)</translation>
    </message>
    <message>
        <source>Janelas</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>&amp;Ordenar por Pastas</source>
        <translation>Sort by &amp;Folders</translation>
    </message>
    <message>
        <source>O&amp;rdenar por Grupos</source>
        <translation>So&amp;rt by Groups</translation>
    </message>
    <message>
        <source>Or&amp;denar por Tipos</source>
        <translation>Sort by &amp;Types</translation>
    </message>
    <message>
        <source>Completar código</source>
        <translation>Complete code</translation>
    </message>
</context>
<context>
    <name>vorn::TDiffEditor</name>
    <message>
        <source>Comparar arquivos</source>
        <translation>Compare files</translation>
    </message>
    <message>
        <source>Aproximadamente %1% concluído</source>
        <translation>About %1% done</translation>
    </message>
    <message>
        <source>Ar&amp;quivo</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Abrir arquivo &amp;1...</source>
        <translation>Open file &amp;1...</translation>
    </message>
    <message>
        <source>Abrir arquivo &amp;2...</source>
        <translation>Open file &amp;2...</translation>
    </message>
    <message>
        <source>Salvar arquivo 1...</source>
        <translation>Save file 1...</translation>
    </message>
    <message>
        <source>Salvar arquivo 2...</source>
        <translation>Save file 2...</translation>
    </message>
    <message>
        <source>Visualizar &amp;pastas</source>
        <translation>View &amp;folders</translation>
    </message>
    <message>
        <source>Salvar &amp;relatório como...</source>
        <translation>Save &amp;report as...</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Edi&amp;tar</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Refazer</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Recor&amp;tar</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Co&amp;lar</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>Locali&amp;zar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Localizar...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>Localizar &amp;próximo</source>
        <translation>Find &amp;next</translation>
    </message>
    <message>
        <source>&amp;Substituir</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>&amp;Opções</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Ignorar &amp;espaços</source>
        <translation>Ignore &amp;blanks</translation>
    </message>
    <message>
        <source>Ignorar &amp;maiúsculas e minúsculas</source>
        <translation>Ignore &amp;case</translation>
    </message>
    <message>
        <source>Mostrar só as &amp;diferenças</source>
        <translation>Show only the &amp;differences</translation>
    </message>
    <message>
        <source>Comparar pastas pelo co&amp;nteúdo</source>
        <translation>Compare folders by co&amp;ntent</translation>
    </message>
    <message>
        <source>Dividir na &amp;horizontal</source>
        <translation>Split &amp;horizontally</translation>
    </message>
    <message>
        <source>C&amp;ores</source>
        <translation>C&amp;olours</translation>
    </message>
    <message>
        <source>Cor da linha &amp;adicionada...</source>
        <translation>Colour of the &amp;added line...</translation>
    </message>
    <message>
        <source>Cor da linha &amp;modificada...</source>
        <translation>Colour of the &amp;modified line...</translation>
    </message>
    <message>
        <source>Cor da linha &amp;excluída...</source>
        <translation>Colour of the &amp;deleted line...</translation>
    </message>
    <message>
        <source>&amp;Fonte...</source>
        <translation>&amp;Font...</translation>
    </message>
    <message>
        <source>A&amp;ções</source>
        <translation>A&amp;ctions</translation>
    </message>
    <message>
        <source>&amp;Comparar</source>
        <translation>&amp;Compare</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar a comparação</source>
        <translation>Ca&amp;ncel the comparison</translation>
    </message>
    <message>
        <source>Comparar os arquivos &amp;modificados</source>
        <translation>Compare the &amp;modified files</translation>
    </message>
    <message>
        <source>&amp;Próxima diferença</source>
        <translation>&amp;Next difference</translation>
    </message>
    <message>
        <source>Diferença &amp;anterior</source>
        <translation>&amp;Previous difference</translation>
    </message>
    <message>
        <source>Copiar bloco para a &amp;direita</source>
        <translation>Copy block to the &amp;right</translation>
    </message>
    <message>
        <source>Copiar bloco para a &amp;esquerda</source>
        <translation>Copy block to the &amp;left</translation>
    </message>
    <message>
        <source>Aju&amp;da</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Conteúdo</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>&amp;Sobre</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Visualizar Pastas</source>
        <translation>View Folders</translation>
    </message>
    <message>
        <source>Abrir arquivo 1</source>
        <translation>Open file 1</translation>
    </message>
    <message>
        <source>Abrir arquivo 2</source>
        <translation>Open file 2</translation>
    </message>
    <message>
        <source>Salvar arquivo 1</source>
        <translation>Save file 1</translation>
    </message>
    <message>
        <source>Salvar arquivo 2</source>
        <translation>Save file 2</translation>
    </message>
    <message>
        <source>Alterar orientação</source>
        <translation>Change orientation</translation>
    </message>
    <message>
        <source>Comparar!</source>
        <translation>Compare!</translation>
    </message>
    <message>
        <source>Cancelar comparação</source>
        <translation>Cancel comparison</translation>
    </message>
    <message>
        <source>Próxima diferença</source>
        <translation>Next difference</translation>
    </message>
    <message>
        <source>Diferença anterior</source>
        <translation>Previous difference</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Substituir</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Comparação cancelada.</source>
        <translation>Comparison cancelled.</translation>
    </message>
    <message>
        <source>Ignorando maiúsculas e minúsculas</source>
        <translation>Ignoring case</translation>
    </message>
    <message>
        <source>Ignorando espaços</source>
        <translation>Ignoring blanks</translation>
    </message>
    <message>
        <source>, Ignorando espaços</source>
        <translation>, Ignoring blanks</translation>
    </message>
    <message>
        <source>  %1 linhas adicionadas, %2 linhas modificadas, %3 linhas deletadas.  %4</source>
        <translation>  %1 lines added, %2 lines modified, %3 lines deleted.  %4</translation>
    </message>
    <message>
        <source>  Nenhuma diferença encontrada.  %1</source>
        <translation>  No differences found.  %1</translation>
    </message>
    <message>
        <source>Copiar bloco para &amp;baixo</source>
        <translation>Copy block &amp;down</translation>
    </message>
    <message>
        <source>Copiar bloco para &amp;cima</source>
        <translation>Copy block &amp;up</translation>
    </message>
    <message>
        <source>Salvar relatório como...</source>
        <translation>Save report as...</translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>Abrir arquivo %1</source>
        <translation>Open file %1</translation>
    </message>
    <message>
        <source>  (nenhum arquivo)</source>
        <translation>  (no file)</translation>
    </message>
    <message>
        <source>Abrir pasta %1</source>
        <translation>Open folder %1</translation>
    </message>
    <message>
        <source>Visualizar arquivos</source>
        <translation>View files</translation>
    </message>
</context>
<context>
    <name>vorn::TEditingTool</name>
    <message>
        <source>Configurações Gerais...</source>
        <translation>General Settings...</translation>
    </message>
    <message>
        <source>Colar especial...</source>
        <translation>Paste special...</translation>
    </message>
    <message>
        <source>Duplicar linha</source>
        <translation>Duplicate line</translation>
    </message>
    <message>
        <source>Data e hora</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Nome de rotina aleatório</source>
        <translation>Random routine name</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Cor no Formato HTML...</source>
        <translation>Colour in HTML Format...</translation>
    </message>
    <message>
        <source>Cor no Formato RGB()...</source>
        <translation>Colour in RGB() Format...</translation>
    </message>
    <message>
        <source>Arquivo na posição atual...</source>
        <translation>File at the current position...</translation>
    </message>
    <message>
        <source>Tabs para Espaços</source>
        <translation>Tabs to Spaces</translation>
    </message>
    <message>
        <source>Espaços para Tabs</source>
        <translation>Spaces to Tabs</translation>
    </message>
    <message>
        <source>Conjunto de caracteres DOS (OEM)</source>
        <translation>DOS (OEM) character set</translation>
    </message>
    <message>
        <source>Definir início da seleção</source>
        <translation>Set selection start</translation>
    </message>
    <message>
        <source>Definir fim da seleção</source>
        <translation>Set selection end</translation>
    </message>
    <message>
        <source>Cancelar seleção</source>
        <translation>Cancel selection</translation>
    </message>
    <message>
        <source>Ir para o início da seleção</source>
        <translation>Go to the selection start</translation>
    </message>
    <message>
        <source>Ir para o final da seleção</source>
        <translation>Go to the selection end</translation>
    </message>
    <message>
        <source>Selecionar &amp;bloco</source>
        <translation>Select &amp;block</translation>
    </message>
    <message>
        <source>Selecionar &amp;faixa...</source>
        <translation>Select &amp;range...</translation>
    </message>
    <message>
        <source>Seleção de texto por colunas</source>
        <translation>Column text selection</translation>
    </message>
    <message>
        <source>Selecionar bloco de texto por Linhas</source>
        <translation>Select text block by Lines</translation>
    </message>
    <message>
        <source>Alternar modo de seleção</source>
        <translation>Toggle selection mode</translation>
    </message>
    <message>
        <source>Ordenar texto...</source>
        <translation>Sort text...</translation>
    </message>
    <message>
        <source>Copiar seleção para...</source>
        <translation>Copy selection to...</translation>
    </message>
    <message>
        <source>Preencher seleção...</source>
        <translation>Fill selection...</translation>
    </message>
    <message>
        <source>&amp;OEM para Ansi</source>
        <translation>&amp;OEM to Ansi</translation>
    </message>
    <message>
        <source>&amp;Ansi para OEM</source>
        <translation>&amp;Ansi to OEM</translation>
    </message>
    <message>
        <source>para Maiúsculas</source>
        <translation>to Upper Case</translation>
    </message>
    <message>
        <source>para Minúsculas</source>
        <translation>to Lower Case</translation>
    </message>
    <message>
        <source>Para Nome Próprio</source>
        <translation>To Proper Name</translation>
    </message>
    <message>
        <source>&amp;Inverter</source>
        <translation>&amp;Invert</translation>
    </message>
    <message>
        <source>Sintaxe: // </source>
        <translation>Syntax: // </translation>
    </message>
    <message>
        <source>Sintaxe: /* */</source>
        <translation>Syntax: /* */</translation>
    </message>
    <message>
        <source>Sintaxe: {}</source>
        <translation>Syntax: {}</translation>
    </message>
    <message>
        <source>Reindentar seleção...</source>
        <translation>Reindent selection...</translation>
    </message>
    <message>
        <source>Aumentar indentação</source>
        <translation>Increase indentation</translation>
    </message>
    <message>
        <source>Diminuir indentação</source>
        <translation>Decrease indentation</translation>
    </message>
    <message>
        <source>Posição %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>Ir para o próximo</source>
        <translation>Go to the next</translation>
    </message>
    <message>
        <source>Ir para o anterior</source>
        <translation>Go to the previous</translation>
    </message>
    <message>
        <source>Selecionar...</source>
        <translation>Select...</translation>
    </message>
    <message>
        <source>Limpar todos os marcadores</source>
        <translation>Clear all bookmarks</translation>
    </message>
    <message>
        <source>Abrir arquivos...</source>
        <translation>Open files...</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;: %2</source>
        <translation>Could not read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; tem mais de 10 MB. Deseja inseri-lo assim mesmo?</source>
        <translation>The file &quot;%1&quot; is larger than 10 MB. Insert it anyway?</translation>
    </message>
    <message>
        <source>Inserir arquivo</source>
        <translation>Insert file</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; parece binário (contém bytes nulos). Deseja inseri-lo assim mesmo?</source>
        <translation>The file &quot;%1&quot; looks binary (it contains null bytes). Insert it anyway?</translation>
    </message>
    <message>
        <source>Ordenar texto</source>
        <translation>Sort text</translation>
    </message>
    <message>
        <source>&amp;Ordem inversa</source>
        <translation>&amp;Reverse order</translation>
    </message>
    <message>
        <source>&amp;Ignorar maiúsculas/minúsculas</source>
        <translation>&amp;Ignore case</translation>
    </message>
    <message>
        <source>Ordenar como &amp;números</source>
        <translation>Sort as &amp;numbers</translation>
    </message>
    <message>
        <source>Selecionar faixa</source>
        <translation>Select range</translation>
    </message>
    <message>
        <source>&amp;Da linha:</source>
        <translation>&amp;From line:</translation>
    </message>
    <message>
        <source>Da &amp;coluna:</source>
        <translation>From &amp;column:</translation>
    </message>
    <message>
        <source>&amp;Até a linha:</source>
        <translation>&amp;To line:</translation>
    </message>
    <message>
        <source>A&amp;té a coluna:</source>
        <translation>T&amp;o column:</translation>
    </message>
    <message>
        <source>Esta opção só pode ser executada em textos selecionados no modo COLUNA.</source>
        <translation>This option can only be run on text selected in COLUMN mode.</translation>
    </message>
    <message>
        <source>Preencher seleção</source>
        <translation>Fill selection</translation>
    </message>
    <message>
        <source>&amp;Remover espaços do fim das linhas</source>
        <translation>&amp;Remove spaces at the end of lines</translation>
    </message>
    <message>
        <source>Remover espaços do início das linhas</source>
        <translation>Remove spaces at the start of lines</translation>
    </message>
    <message>
        <source>Preencher seleção com a qtde exata de bytes</source>
        <translation>Fill the selection with the exact number of bytes</translation>
    </message>
    <message>
        <source>No início das linhas:</source>
        <translation>At the start of lines:</translation>
    </message>
    <message>
        <source>No final das linhas:</source>
        <translation>At the end of lines:</translation>
    </message>
    <message>
        <source>Na seleção:</source>
        <translation>In the selection:</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; está aberto com alterações não salvas, que serão perdidas ao recarregá-lo. Deseja gravar a seleção nele assim mesmo?</source>
        <translation>The file &quot;%1&quot; is open with unsaved changes, which will be lost when it is reloaded. Write the selection to it anyway?</translation>
    </message>
    <message>
        <source>Copiar seleção</source>
        <translation>Copy selection</translation>
    </message>
    <message>
        <source>Não foi possível gravar &quot;%1&quot;: %2</source>
        <translation>Could not write &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Arquivo &quot;%1&quot; salvo com sucesso!</source>
        <translation>File &quot;%1&quot; saved successfully!</translation>
    </message>
    <message>
        <source>Ir para marcador...</source>
        <translation>Go to bookmark...</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Dividir edi&amp;tor</source>
        <translation>Spli&amp;t Editor</translation>
    </message>
    <message>
        <source>&amp;Formatar documento</source>
        <translation>&amp;Format document</translation>
    </message>
    <message>
        <source>Formatar &amp;seleção</source>
        <translation>Format &amp;selection</translation>
    </message>
    <message>
        <source>Formatar a&amp;o salvar</source>
        <translation>Format &amp;on save</translation>
    </message>
    <message>
        <source>Só fontes Harbour (.prg, .ch) são formatados.</source>
        <translation>Only Harbour sources (.prg, .ch) are formatted.</translation>
    </message>
    <message>
        <source>Linha %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>Trechos deixados como estavam:</source>
        <translation>Parts left as they were:</translation>
    </message>
</context>
<context>
    <name>vorn::TEditorPages</name>
    <message>
        <source>Não é possível exibir o conteúdo do arquivo .%1! Erro nas configurações da Vorn impedem sua correta exibição!</source>
        <translation>The content of the .%1 file cannot be shown! An error in Vorn&apos;s settings prevents it from being shown correctly!</translation>
    </message>
    <message>
        <source>Um erro na leitura do arquivo torna impossível exibir corretamente a informações solicitadas.</source>
        <translation>An error reading the file makes it impossible to show the requested information correctly.</translation>
    </message>
    <message>
        <source>Esta versão da Vorn Studio ainda não abre arquivos deste tipo: &quot;%1&quot; não foi aberto.</source>
        <translation>This version of Vorn Studio does not open files of this type yet: &quot;%1&quot; was not opened.</translation>
    </message>
    <message>
        <source> (Alterado)]</source>
        <translation> (Changed)]</translation>
    </message>
    <message>
        <source> (Leitura)]</source>
        <translation> (Read-only)]</translation>
    </message>
</context>
<context>
    <name>vorn::TExplorerPage</name>
    <message>
        <source>Diretório atual</source>
        <translation>Current folder</translation>
    </message>
    <message>
        <source>Arquivos encontrados</source>
        <translation>Files found</translation>
    </message>
    <message>
        <source>O diretório informado &quot;%1&quot; não é válido, pois não existe no computador!</source>
        <translation>The folder &quot;%1&quot; is not valid: it does not exist on this computer!</translation>
    </message>
</context>
<context>
    <name>vorn::TExternalToolsDialog</name>
    <message>
        <source>Configurar Ferramentas</source>
        <translation>Configure Tools</translation>
    </message>
    <message>
        <source>&amp;Nova</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Para &amp;cima</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>Para &amp;baixo</source>
        <translation>&amp;Down</translation>
    </message>
    <message>
        <source>Na página Saída</source>
        <translation>On the Output page</translation>
    </message>
    <message>
        <source>Em um terminal</source>
        <translation>In a terminal</translation>
    </message>
    <message>
        <source>Sem saída (em segundo plano)</source>
        <translation>No output (in the background)</translation>
    </message>
    <message>
        <source>&amp;Salvar os arquivos alterados antes</source>
        <translation>&amp;Save changed files first</translation>
    </message>
    <message>
        <source>N&amp;ome no menu:</source>
        <translation>&amp;Name in the menu:</translation>
    </message>
    <message>
        <source>&amp;Programa:</source>
        <translation>&amp;Program:</translation>
    </message>
    <message>
        <source>&amp;Argumentos:</source>
        <translation>&amp;Arguments:</translation>
    </message>
    <message>
        <source>Pas&amp;ta de trabalho:</source>
        <translation>Working &amp;folder:</translation>
    </message>
    <message>
        <source>Sa&amp;ída:</source>
        <translation>O&amp;utput:</translation>
    </message>
    <message>
        <source>Macros nos argumentos e na pasta (cada argumento separado por espaços; use aspas para juntar palavras):</source>
        <translation>Macros in the arguments and the folder (each argument separated by spaces; use quotes to join words):</translation>
    </message>
    <message>
        <source>&lt;br&gt;Sem pasta de trabalho: a pasta do arquivo, ou a do projeto.</source>
        <translation>&lt;br&gt;Without a working folder: the file&apos;s folder, or the project&apos;s.</translation>
    </message>
    <message>
        <source>Programa da ferramenta</source>
        <translation>Tool program</translation>
    </message>
    <message>
        <source>Nova ferramenta</source>
        <translation>New tool</translation>
    </message>
</context>
<context>
    <name>vorn::TFindBar</name>
    <message>
        <source>Localizar:</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>Texto a localizar</source>
        <translation>Text to find</translation>
    </message>
    <message>
        <source>Diferenciar maiúsculas e minúsculas</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Somente palavras inteiras</source>
        <translation>Whole words only</translation>
    </message>
    <message>
        <source>Ocorrência anterior (Shift+Enter)</source>
        <translation>Previous occurrence (Shift+Enter)</translation>
    </message>
    <message>
        <source>Próxima ocorrência (Enter)</source>
        <translation>Next occurrence (Enter)</translation>
    </message>
    <message>
        <source>Todas as opções (a caixa Localizar)</source>
        <translation>All options (the Find dialog)</translation>
    </message>
    <message>
        <source>Fechar (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>Não encontrado</source>
        <translation>Not found</translation>
    </message>
</context>
<context>
    <name>vorn::TFindCommands</name>
    <message>
        <source>&amp;Localizar...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>&amp;Substituir Texto...</source>
        <translation>&amp;Replace Text...</translation>
    </message>
    <message>
        <source>L&amp;ocalizar Próximo (abaixo)</source>
        <translation>Find &amp;Next (down)</translation>
    </message>
    <message>
        <source>Lo&amp;calizar anterior (acima)</source>
        <translation>Find &amp;previous (up)</translation>
    </message>
    <message>
        <source>Locali&amp;zar em arquivo(s)...</source>
        <translation>Find in &amp;file(s)...</translation>
    </message>
    <message>
        <source>S&amp;ubstituir Texto em Arquivos...</source>
        <translation>Replace Text in &amp;Files...</translation>
    </message>
    <message>
        <source>a aba foi fechada</source>
        <translation>the tab was closed</translation>
    </message>
    <message>
        <source>aberto somente para leitura</source>
        <translation>opened read-only</translation>
    </message>
    <message>
        <source>o texto da aba mudou desde a visualização</source>
        <translation>the tab&apos;s text changed since the preview</translation>
    </message>
    <message>
        <source>Localizar na &amp;barra</source>
        <translation>Find in the &amp;bar</translation>
    </message>
</context>
<context>
    <name>vorn::TFindFilesWindow</name>
    <message>
        <source>Localizar em Arquivo(s)</source>
        <translation>Find in File(s)</translation>
    </message>
    <message>
        <source>Selecione a pasta onde deseja pesquisar os arquivos %1.</source>
        <translation>Select the folder where you want to search the files %1.</translation>
    </message>
    <message>
        <source>P&amp;rocurar por</source>
        <translation>&amp;Find what</translation>
    </message>
    <message>
        <source>&amp;Tipos de arquivos:</source>
        <translation>File &amp;types:</translation>
    </message>
    <message>
        <source>Pesquisar &amp;em</source>
        <translation>Search &amp;in</translation>
    </message>
    <message>
        <source>&amp;Diferenciar Maiúsculas/Minúsculas</source>
        <translation>&amp;Match case</translation>
    </message>
    <message>
        <source>&amp;Coincidir palavra inteira</source>
        <translation>&amp;Whole words only</translation>
    </message>
    <message>
        <source>E&amp;xibir apenas os nomes dos arquivos</source>
        <translation>Show only the file &amp;names</translation>
    </message>
    <message>
        <source>&amp;Sistema de arquivos</source>
        <translation>&amp;File system</translation>
    </message>
    <message>
        <source>&amp;Pesquisar nas subpastas</source>
        <translation>Search &amp;subfolders</translation>
    </message>
    <message>
        <source>Todos os &amp;arquivos do projeto</source>
        <translation>All the project&apos;s &amp;files</translation>
    </message>
    <message>
        <source>T&amp;odos os arquivos abertos</source>
        <translation>All &amp;open files</translation>
    </message>
    <message>
        <source>Resultado &amp;1</source>
        <translation>Result &amp;1</translation>
    </message>
    <message>
        <source>Resultado &amp;%1</source>
        <translation>Result &amp;%1</translation>
    </message>
    <message>
        <source>&amp;Localize!</source>
        <translation>&amp;Find!</translation>
    </message>
    <message>
        <source>&amp;Concluído</source>
        <translation>&amp;Done</translation>
    </message>
    <message>
        <source>Tipos de arquivos</source>
        <translation>File types</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>É obrigatório informar a string para pesquisa!</source>
        <translation>The text to search for is required!</translation>
    </message>
    <message>
        <source>Diretório não encontrado: </source>
        <translation>Folder not found: </translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Pesquisando arquivo: [%1]...</source>
        <translation>Searching file: [%1]...</translation>
    </message>
    <message>
        <source> - %1 arquivo(s) não pesquisado(s)</source>
        <translation> - %1 file(s) not searched</translation>
    </message>
    <message>
        <source>%1%2 string(s) encontradas em %3 linha(s), %4 arquivo(s) - tempo %5 seg(s)</source>
        <translation>%1%2 string(s) found in %3 line(s), %4 file(s) - time %5 s</translation>
    </message>
    <message>
        <source>Canceled:</source>
        <translation>Canceled:</translation>
    </message>
    <message>
        <source>Fontes PRG (*.prg)</source>
        <translation>PRG sources (*.prg)</translation>
    </message>
    <message>
        <source>Fontes C (*.c;*.cpp;*.cc)</source>
        <translation>C sources (*.c;*.cpp;*.cc)</translation>
    </message>
    <message>
        <source>Cabeçalhos (*.ch;*.h;*.hpp;)</source>
        <translation>Headers (*.ch;*.h;*.hpp;)</translation>
    </message>
    <message>
        <source>Arquivos de recursos (*.rc)</source>
        <translation>Resource files (*.rc)</translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt, *.bat, *.mmk)</source>
        <translation>Text files (*.txt, *.bat, *.mmk)</translation>
    </message>
    <message>
        <source>Páginas HTML (*.htm; *.html; *.Sarp)</source>
        <translation>HTML pages (*.htm; *.html; *.Sarp)</translation>
    </message>
    <message>
        <source>Arquivos XML (*.xml)</source>
        <translation>XML files (*.xml)</translation>
    </message>
    <message>
        <source>Todos os arquivos (*.*)</source>
        <translation>All files (*.*)</translation>
    </message>
    <message>
        <source>Procurando por &quot;\color{clRed}%1\color{clBlack}&quot; em [\color{clBlue}%2\color{clBlack}][\color{clPurple}%3\color{clBlack}]</source>
        <translation>Searching for &quot;\color{clRed}%1\color{clBlack}&quot; in [\color{clBlue}%2\color{clBlack}][\color{clPurple}%3\color{clBlack}]</translation>
    </message>
    <message>
        <source>%1\color{clRed}%2\color{clBlack} string(s) encontradas em \color{clRed}%3\color{clBlack} linha(s), \color{clRed}%4\color{clBlack} arquivo(s) - tempo \color{clRed}%5\color{clBlack} seg(s)</source>
        <translation>%1\color{clRed}%2\color{clBlack} string(s) found in \color{clRed}%3\color{clBlack} line(s), \color{clRed}%4\color{clBlack} file(s) - time \color{clRed}%5\color{clBlack} s</translation>
    </message>
    <message>
        <source>\color{clPurple}Cancelado!:</source>
        <translation>\color{clPurple}Cancelled!:</translation>
    </message>
    <message>
        <source>Ignorar arquivos ignorados pelo &amp;git</source>
        <translation>Skip files ignored by &amp;git</translation>
    </message>
</context>
<context>
    <name>vorn::TFindReplaceDialog</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vorn::TFoldersFrame</name>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Modificado em</source>
        <translation>Modified on</translation>
    </message>
    <message>
        <source>  Comparando as pastas... (Esc interrompe)</source>
        <translation>  Comparing the folders... (Esc stops)</translation>
    </message>
    <message>
        <source>  Comparação interrompida.</source>
        <translation>  Comparison stopped.</translation>
    </message>
    <message>
        <source>  (pelo conteúdo)</source>
        <translation>  (by content)</translation>
    </message>
    <message>
        <source>  (por data e tamanho)</source>
        <translation>  (by date and size)</translation>
    </message>
</context>
<context>
    <name>vorn::TFormEditor</name>
    <message>
        <source>Clique</source>
        <translation>Click</translation>
    </message>
    <message>
        <source>arquivo binário: aberto somente para leitura</source>
        <translation>binary file: opened read-only</translation>
    </message>
    <message>
        <source>Permitir edição</source>
        <translation>Allow editing</translation>
    </message>
    <message>
        <source>O arquivo tem linhas com mais de %L1 caracteres (a mais longa tem %L2): elas foram quebradas para a exibição e o arquivo está somente para leitura, pois gravá-lo mudaria o conteúdo.</source>
        <translation>The file has lines longer than %L1 characters (the longest has %L2): they were wrapped for display and the file is read-only, since saving it would change its content.</translation>
    </message>
    <message>
        <source>Arquivo grande (%L1 MB): aberto sem as cores da sintaxe e sem a lista de símbolos.</source>
        <translation>Large file (%L1 MB): opened without syntax colours and without the symbol list.</translation>
    </message>
    <message>
        <source>Mostrar as cores</source>
        <translation>Show the colours</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>O arquivo tem linhas com mais de %L1 caracteres: o realce de sintaxe delas para nesse ponto.</source>
        <translation>The file has lines longer than %L1 characters: their syntax highlighting stops at that point.</translation>
    </message>
    <message>
        <source>Lin: %1 de %2</source>
        <translation>Ln: %1 of %2</translation>
    </message>
    <message>
        <source> Col: %1</source>
        <translation> Col: %1</translation>
    </message>
    <message>
        <source>Sobrescreve</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Insere</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Alterado</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Apenas Leitura</source>
        <translation>Read Only</translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Refazer</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>Recor&amp;tar</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>C&amp;olar</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Selecionar &amp;tudo</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source> (em %1)</source>
        <translation> (in %1)</translation>
    </message>
    <message>
        <source>linha %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>Mostra a página Problemas</source>
        <translation>Shows the Problems page</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Dica</source>
        <translation>Hint</translation>
    </message>
</context>
<context>
    <name>vorn::TFormWebClient</name>
    <message>
        <source>Voltar</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Avançar</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Recarregar</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Página inicial</source>
        <translation>Home page</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>Página Web</source>
        <translation>Web Page</translation>
    </message>
    <message>
        <source>Página em branco</source>
        <translation>Blank page</translation>
    </message>
</context>
<context>
    <name>vorn::TFormatter</name>
    <message>
        <source>Valor não entendido para %1: %2</source>
        <translation>Value not understood for %1: %2</translation>
    </message>
    <message>
        <source>Não foi possível ler %1</source>
        <translation>Could not read %1</translation>
    </message>
    <message>
        <source>Palavra de bloco fora do seu bloco; o trecho fica como está</source>
        <translation>Block word outside its block; the section is left as it is</translation>
    </message>
    <message>
        <source>Fim de bloco sem o seu início; o trecho fica como está</source>
        <translation>End of block without its start; the section is left as it is</translation>
    </message>
    <message>
        <source>Bloco sem o fim no fim do arquivo; o trecho fica como está</source>
        <translation>Block without its end at the end of the file; the section is left as it is</translation>
    </message>
    <message>
        <source>O arquivo tem um caractere de fim (^Z) antes do fim; fica como está</source>
        <translation>The file has an end character (^Z) before its end; it is left as it is</translation>
    </message>
    <message>
        <source>Linha que o formatador não lê (string sem o fecho ou caractere inválido); fica como está</source>
        <translation>Line the formatter cannot read (unterminated string or invalid character); it is left as it is</translation>
    </message>
    <message>
        <source>Bloco sem o fim antes da rotina seguinte; o trecho fica como está</source>
        <translation>Block without its end before the next routine; the section is left as it is</translation>
    </message>
</context>
<context>
    <name>vorn::THelpManager</name>
    <message>
        <source>Gerenciador de Ajuda</source>
        <translation>Help Manager</translation>
    </message>
    <message>
        <source>&amp;Conteúdo</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>&amp;Digite a palavra-chave que deseja localizar:</source>
        <translation>&amp;Type the keyword you want to find:</translation>
    </message>
    <message>
        <source>Í&amp;ndice</source>
        <translation>I&amp;ndex</translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Próximo</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>I&amp;nício</source>
        <translation>&amp;Home</translation>
    </message>
    <message>
        <source>Procurar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&amp;Imprimir</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Catálogo</source>
        <translation>&amp;Catalog</translation>
    </message>
    <message>
        <source>Selecione um Catálogo</source>
        <translation>Select a Catalog</translation>
    </message>
    <message>
        <source>&amp;Sobre</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>VornStudio - Gerenciador de Ajuda</source>
        <translation>VornStudio - Help Manager</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Nenhum catálogo de ajuda está selecionado neste momento. Impossível prosseguir!</source>
        <translation>No help catalog is selected at the moment. Cannot go on!</translation>
    </message>
    <message>
        <source>Arquivo inválido selecionado para o manual!</source>
        <translation>Invalid file selected for the manual!</translation>
    </message>
    <message>
        <source>Nenhum arquivo de ajuda selecionado!</source>
        <translation>No help file selected!</translation>
    </message>
    <message>
        <source>&amp;Sem Filtro</source>
        <translation>&amp;No Filter</translation>
    </message>
    <message>
        <source>No &amp;início</source>
        <translation>At the &amp;start</translation>
    </message>
    <message>
        <source>&amp;Qualquer posição</source>
        <translation>&amp;Anywhere</translation>
    </message>
    <message>
        <source>Referência do Harbour</source>
        <translation>Harbour Reference</translation>
    </message>
    <message>
        <source>Outros</source>
        <translation>Others</translation>
    </message>
</context>
<context>
    <name>vorn::THelpSearchDialog</name>
    <message>
        <source>Pesquisar nos Catálogos de Ajuda</source>
        <translation>Search the Help Catalogs</translation>
    </message>
    <message>
        <source>1. Digite a palavra que deseja localizar nos catálogos de ajuda instalados no sistema e clique em &apos;Pesquisar&apos; para prosseguir:</source>
        <translation>1. Type the word you want to find in the help catalogs installed on the system and click &apos;Search&apos; to go on:</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>2. Clique sobre um dos tópicos encontrados abaixo e clique em &apos;Exibir&apos; para visualizar a ajuda.</source>
        <translation>2. Click one of the topics found below and click &apos;Show&apos; to view the help.</translation>
    </message>
    <message>
        <source>Tópico encontrado</source>
        <translation>Topic found</translation>
    </message>
    <message>
        <source>Catálogo</source>
        <translation>Catalog</translation>
    </message>
    <message>
        <source>Nenhum tópico foi encontrado.</source>
        <translation>No topic was found.</translation>
    </message>
    <message>
        <source>&amp;Exibir</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Você deve especificar o termo que deseja pesquisar antes de prosseguir.</source>
        <translation>You must give the term to search for before going on.</translation>
    </message>
    <message>
        <source>Selecione um tópico para exibição antes de prosseguir!</source>
        <translation>Select a topic to show before going on!</translation>
    </message>
</context>
<context>
    <name>vorn::THelpTool</name>
    <message>
        <source>&amp;Pesquisar nos Catálogos de ajuda</source>
        <translation>&amp;Search the Help Catalogs</translation>
    </message>
    <message>
        <source>O catálogo de ajuda solicitado não foi encontrado ou não está instalado no sistema!</source>
        <translation>The requested help catalog was not found or is not installed on the system!</translation>
    </message>
    <message>
        <source>Nenhum arquivo de ajuda selecionado!</source>
        <translation>No help file selected!</translation>
    </message>
    <message>
        <source>C&amp;lipper Help - Português... </source>
        <translation>C&amp;lipper Help - Portuguese... </translation>
    </message>
    <message>
        <source>&amp;Clipper Help - Inglês...</source>
        <translation>&amp;Clipper Help - English...</translation>
    </message>
    <message>
        <source>Clippe&amp;r Help - Technical Reference...</source>
        <translation>Clippe&amp;r Help - Technical Reference...</translation>
    </message>
    <message>
        <source>Fi&amp;veWin Help - Classes...</source>
        <translation>Fi&amp;veWin Help - Classes...</translation>
    </message>
    <message>
        <source>F&amp;iveWin Help - Functions...</source>
        <translation>F&amp;iveWin Help - Functions...</translation>
    </message>
    <message>
        <source>&amp;FiveWin Help - Comandos...</source>
        <translation>&amp;FiveWin Help - Commands...</translation>
    </message>
    <message>
        <source>Mi&amp;niGUI Help - Versão Experimental...</source>
        <translation>Mi&amp;niGUI Help - Experimental Version...</translation>
    </message>
    <message>
        <source>C++ - &amp;Guia de Referência</source>
        <translation>C++ - Reference &amp;Guide</translation>
    </message>
    <message>
        <source>Referência do &amp;Harbour</source>
        <translation>&amp;Harbour Reference</translation>
    </message>
</context>
<context>
    <name>vorn::TInspector</name>
    <message>
        <source>Propriedades</source>
        <translation>Properties</translation>
    </message>
    <message>
        <source>Eventos</source>
        <translation>Events</translation>
    </message>
</context>
<context>
    <name>vorn::TMessagesPanel</name>
    <message>
        <source>show Warnings</source>
        <translation>show Warnings</translation>
    </message>
    <message>
        <source>show error</source>
        <translation>show error</translation>
    </message>
    <message>
        <source>Erros:</source>
        <translation>Errors:</translation>
    </message>
    <message>
        <source>Advertências:</source>
        <translation>Warnings:</translation>
    </message>
</context>
<context>
    <name>vorn::TNavigationTool</name>
    <message>
        <source>Nenhuma informação adicional encontrada para: </source>
        <translation>No further information found for: </translation>
    </message>
    <message>
        <source>Lista de Funções</source>
        <translation>Function List</translation>
    </message>
    <message>
        <source>Lista de Funções e Procedimentos deste Projeto</source>
        <translation>List of this Project&apos;s Functions and Procedures</translation>
    </message>
    <message>
        <source>&amp;Pesquisar no inicio</source>
        <translation>&amp;Search at the start</translation>
    </message>
    <message>
        <source>Qu&amp;alquer posição</source>
        <translation>&amp;Anywhere</translation>
    </message>
    <message>
        <source>Somente módulo atual</source>
        <translation>Current module only</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Módulo</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>&amp;Ir!</source>
        <translation>&amp;Go!</translation>
    </message>
    <message>
        <source>Nenhuma função ou procedimento encontrado!</source>
        <translation>No function or procedure found!</translation>
    </message>
    <message>
        <source>Ir para</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>Ir para linha e coluna</source>
        <translation>Go to line and column</translation>
    </message>
    <message>
        <source>&amp;Linha:</source>
        <translation>&amp;Line:</translation>
    </message>
    <message>
        <source>&amp;Coluna:</source>
        <translation>&amp;Column:</translation>
    </message>
    <message>
        <source>Ir!</source>
        <translation>Go!</translation>
    </message>
    <message>
        <source>Valor inválido especificado!</source>
        <translation>Invalid value given!</translation>
    </message>
    <message>
        <source>&amp;Ir para Linha / Coluna</source>
        <translation>&amp;Go to Line / Column</translation>
    </message>
    <message>
        <source>I&amp;r para Procedure/Function</source>
        <translation>G&amp;o to Procedure/Function</translation>
    </message>
    <message>
        <source>P&amp;esquisar Declaração sob o cursor</source>
        <translation>Find the &amp;Declaration under the cursor</translation>
    </message>
    <message>
        <source>Atributo inválido para pesquisa encontrado sob o cursor!</source>
        <translation>Invalid attribute to search found under the cursor!</translation>
    </message>
    <message>
        <source>Ir p&amp;ara a posição anterior</source>
        <translation>Go to the p&amp;revious position</translation>
    </message>
    <message>
        <source>Ir para a posição pos&amp;terior</source>
        <translation>Go to the ne&amp;xt position</translation>
    </message>
</context>
<context>
    <name>vorn::TOutputPage</name>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>O programa terminou com o código %1.</source>
        <translation>The program ended with code %1.</translation>
    </message>
    <message>
        <source>O programa foi interrompido.</source>
        <translation>The program was interrupted.</translation>
    </message>
    <message>
        <source>O programa não pôde ser executado: %1</source>
        <translation>The program could not be run: %1</translation>
    </message>
    <message>
        <source>Em execução: %1</source>
        <translation>Running: %1</translation>
    </message>
    <message>
        <source>Entrada do programa: Enter envia a linha, Ctrl+D encerra a entrada</source>
        <translation>Program input: Enter sends the line, Ctrl+D ends the input</translation>
    </message>
</context>
<context>
    <name>vorn::TOverviewStrip</name>
    <message>
        <source>Diferenças</source>
        <translation>Differences</translation>
    </message>
</context>
<context>
    <name>vorn::TPageDesigner</name>
    <message>
        <source>Fonte</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Tamanho da fonte</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Exibir a grade</source>
        <translation>Show the grid</translation>
    </message>
    <message>
        <source>Cor da fonte</source>
        <translation>Font colour</translation>
    </message>
    <message>
        <source>Cor de fundo</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>Estilo da fonte</source>
        <translation>Font style</translation>
    </message>
    <message>
        <source>Cor</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Negrito</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Itálico</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Sublinhado</source>
        <translation>Underline</translation>
    </message>
</context>
<context>
    <name>vorn::TPageInspector</name>
    <message>
        <source>Alterar %1</source>
        <translation>Change %1</translation>
    </message>
</context>
<context>
    <name>vorn::TPageViews</name>
    <message>
        <source>Código Fonte</source>
        <translation>Source Code</translation>
    </message>
    <message>
        <source>Designer</source>
        <translation>Designer</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>History</translation>
    </message>
    <message>
        <source>As linhas de %1 foram escritas de novo pelo gerador, com recuos e quebras de linha próprios; o arquivo muda de forma nessas linhas quando for salvo.</source>
        <translation>The lines of %1 were written again by the generator, with their own indentation and line breaks; the file changes form at those lines when it is saved.</translation>
    </message>
    <message>
        <source>Leiaute da página</source>
        <translation>Page layout</translation>
    </message>
    <message>
        <source>A página não foi lida.</source>
        <translation>The page was not read.</translation>
    </message>
</context>
<context>
    <name>vorn::TPreprocessor</name>
    <message>
        <source>Não foi possível ler o arquivo: %1</source>
        <translation>Could not read the file: %1</translation>
    </message>
    <message>
        <source>String sem o fecho</source>
        <translation>Unterminated string</translation>
    </message>
    <message>
        <source>Caractere inválido: 0x%1</source>
        <translation>Invalid character: 0x%1</translation>
    </message>
    <message>
        <source>Comentário sem o fecho</source>
        <translation>Unterminated comment</translation>
    </message>
    <message>
        <source>Falta o ENDTEXT</source>
        <translation>Missing ENDTEXT</translation>
    </message>
    <message>
        <source>Cláusulas opcionais aninhadas demais</source>
        <translation>Optional clauses nested too deeply</translation>
    </message>
    <message>
        <source>Marcador de correspondência inválido</source>
        <translation>Invalid match marker</translation>
    </message>
    <message>
        <source>Cláusula opcional sem o fecho</source>
        <translation>Unclosed optional clause</translation>
    </message>
    <message>
        <source>Cláusula opcional vazia</source>
        <translation>Empty optional clause</translation>
    </message>
    <message>
        <source>Padrão ambíguo: duas cláusulas opcionais sem palavras</source>
        <translation>Ambiguous pattern: two optional clauses without words</translation>
    </message>
    <message>
        <source>Marcador de resultado inválido</source>
        <translation>Invalid result marker</translation>
    </message>
    <message>
        <source>Marcador de resultado desconhecido: %1</source>
        <translation>Unknown result marker: %1</translation>
    </message>
    <message>
        <source>Falta o separador =&gt; na regra</source>
        <translation>Missing =&gt; separator in the rule</translation>
    </message>
    <message>
        <source>Cláusulas opcionais aninhadas no resultado</source>
        <translation>Nested optional clauses in the result</translation>
    </message>
    <message>
        <source>Cláusula opcional sem o fecho no resultado</source>
        <translation>Unclosed optional clause in the result</translation>
    </message>
    <message>
        <source>Sintaxe inválida em #define</source>
        <translation>Invalid syntax in #define</translation>
    </message>
    <message>
        <source>Falta um nome de parâmetro em #define</source>
        <translation>Missing parameter name in #define</translation>
    </message>
    <message>
        <source>Falta &apos;)&apos; em #define</source>
        <translation>Missing &apos;)&apos; in #define</translation>
    </message>
    <message>
        <source>Definição circular: %1</source>
        <translation>Circular definition: %1</translation>
    </message>
    <message>
        <source>Tradução circular: %1</source>
        <translation>Circular translation: %1</translation>
    </message>
    <message>
        <source>Comando circular: %1</source>
        <translation>Circular command: %1</translation>
    </message>
    <message>
        <source>Expressão inválida em #if</source>
        <translation>Invalid expression in #if</translation>
    </message>
    <message>
        <source>#if aninhados demais</source>
        <translation>#if nested too deeply</translation>
    </message>
    <message>
        <source>Arquivos incluídos aninhados demais: %1</source>
        <translation>Included files nested too deeply: %1</translation>
    </message>
    <message>
        <source>Não foi possível abrir o arquivo incluído: %1</source>
        <translation>Could not open the included file: %1</translation>
    </message>
    <message>
        <source>Sintaxe inválida em #ifdef</source>
        <translation>Invalid syntax in #ifdef</translation>
    </message>
    <message>
        <source>#elif sem #if</source>
        <translation>#elif without #if</translation>
    </message>
    <message>
        <source>#endif sem #if</source>
        <translation>#endif without #if</translation>
    </message>
    <message>
        <source>#else sem #if</source>
        <translation>#else without #if</translation>
    </message>
    <message>
        <source>Nome de arquivo inválido em #include</source>
        <translation>Invalid file name in #include</translation>
    </message>
    <message>
        <source>Sintaxe inválida em #undef</source>
        <translation>Invalid syntax in #undef</translation>
    </message>
    <message>
        <source>Diretiva inválida</source>
        <translation>Invalid directive</translation>
    </message>
    <message>
        <source>Arquivo grande demais: %1</source>
        <translation>File too large: %1</translation>
    </message>
    <message>
        <source>#pragma inválido</source>
        <translation>Invalid #pragma</translation>
    </message>
    <message>
        <source>Falta #endif</source>
        <translation>Missing #endif</translation>
    </message>
    <message>
        <source>Não foi possível ler as regras padrão do compilador: %1</source>
        <translation>Could not read the compiler&apos;s standard rules: %1</translation>
    </message>
    <message>
        <source>Regras que não terminam: a linha cresce sem fim; o resto dela foi deixado</source>
        <translation>Rules that never end: the line grows without end; its rest was left out</translation>
    </message>
</context>
<context>
    <name>vorn::TProblemsTool</name>
    <message>
        <source>1 erro</source>
        <translation>1 error</translation>
    </message>
    <message>
        <source>%1 erros</source>
        <translation>%1 errors</translation>
    </message>
    <message>
        <source>1 aviso</source>
        <translation>1 warning</translation>
    </message>
    <message>
        <source>%1 avisos</source>
        <translation>%1 warnings</translation>
    </message>
    <message>
        <source>Erros e avisos</source>
        <translation>Errors and warnings</translation>
    </message>
    <message>
        <source>Só erros</source>
        <translation>Errors only</translation>
    </message>
    <message>
        <source>Só avisos</source>
        <translation>Warnings only</translation>
    </message>
    <message>
        <source>Só o arquivo atual</source>
        <translation>Current file only</translation>
    </message>
    <message>
        <source>Gravidade</source>
        <translation>Severity</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Problemas</source>
        <translation>Problems</translation>
    </message>
    <message>
        <source>&amp;Problemas</source>
        <translation>&amp;Problems</translation>
    </message>
    <message>
        <source>Mostrar &amp;avisos</source>
        <translation>Show &amp;warnings</translation>
    </message>
    <message>
        <source>Mostrar variáveis &amp;não usadas</source>
        <translation>Show &amp;unused variables</translation>
    </message>
    <message>
        <source>Sem projeto: os problemas aparecem nos arquivos de um projeto.</source>
        <translation>No project: problems are shown for the files of a project.</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Mostrar &amp;dicas do projeto</source>
        <translation>Show project &amp;hints</translation>
    </message>
    <message>
        <source>Dica</source>
        <translation>Hint</translation>
    </message>
</context>
<context>
    <name>vorn::TProjectChecks</name>
    <message>
        <source>A função &apos;%1&apos; não é declarada no projeto, nas bibliotecas nem na referência</source>
        <translation>The function &apos;%1&apos; is declared neither in the project, nor in the libraries, nor in the reference</translation>
    </message>
    <message>
        <source>Nada no projeto chama &apos;%1&apos;</source>
        <translation>Nothing in the project calls &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>vorn::TProjectOptionsDialog</name>
    <message>
        <source>Opções do Projeto</source>
        <translation>Project Options</translation>
    </message>
    <message>
        <source>Scripts de compilação:</source>
        <translation>Build scripts:</translation>
    </message>
    <message>
        <source>Versões instaladas</source>
        <translation>Installed versions</translation>
    </message>
    <message>
        <source>&amp;Usar este script durante o processo de desenvolvimento</source>
        <translation>&amp;Use this script during development</translation>
    </message>
    <message>
        <source>&amp;Gerar o arquivo de cabeçalho do compilador (xCOMPILES.CH)</source>
        <translation>&amp;Generate the compiler&apos;s header file (xCOMPILES.CH)</translation>
    </message>
    <message>
        <source>Compilador</source>
        <translation>Compiler</translation>
    </message>
    <message>
        <source>Selecione um item no combo acima para alterar as propriedades</source>
        <translation>Select an item in the box above to change its properties</translation>
    </message>
    <message>
        <source>Compiladores Selecionados</source>
        <translation>Selected Compilers</translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Remover</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Localizar arquivo</source>
        <translation>Find file</translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Ordenar</source>
        <translation>Sort</translation>
    </message>
    <message>
        <source>Habilitar módulos desativados</source>
        <translation>Enable disabled modules</translation>
    </message>
    <message>
        <source>Arquivos</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Salvar Resultado da compilação como ...</source>
        <translation>Save the Build Result as ...</translation>
    </message>
    <message>
        <source>Arquivo gerado:</source>
        <translation>Generated file:</translation>
    </message>
    <message>
        <source>Selecione a pasta onde deseja salvar os arquivos *.OBJ:</source>
        <translation>Select the folder where you want to save the *.OBJ files:</translation>
    </message>
    <message>
        <source>Pasta dos arquivos objeto:</source>
        <translation>Object files folder:</translation>
    </message>
    <message>
        <source>Objetos</source>
        <translation>Objects</translation>
    </message>
    <message>
        <source>Pastas de cabeçalhos (.ch):</source>
        <translation>Header folders (.ch):</translation>
    </message>
    <message>
        <source>Cabeçalhos</source>
        <translation>Headers</translation>
    </message>
    <message>
        <source>Pastas de bibliotecas:</source>
        <translation>Library folders:</translation>
    </message>
    <message>
        <source>Bibliotecas</source>
        <translation>Libraries</translation>
    </message>
    <message>
        <source>Pastas de objetos:</source>
        <translation>Object folders:</translation>
    </message>
    <message>
        <source>Defines adicionais:</source>
        <translation>Additional defines:</translation>
    </message>
    <message>
        <source>separados por vírgula ou ponto e vírgula</source>
        <translation>separated by commas or semicolons</translation>
    </message>
    <message>
        <source>Endereço para testes (web):</source>
        <translation>Address for testing (web):</translation>
    </message>
    <message>
        <source>Opções Gerais</source>
        <translation>General Options</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Deseja realmente remover o arquivo &quot;%1&quot; do projeto?</source>
        <translation>Do you really want to remove the file &quot;%1&quot; from the project?</translation>
    </message>
    <message>
        <source>Remover arquivo?</source>
        <translation>Remove file?</translation>
    </message>
    <message>
        <source>Qual o nome do arquivo que desejas localizar?</source>
        <translation>What is the name of the file you want to find?</translation>
    </message>
    <message>
        <source>Não foi possível atualizar a posição do arquivo &quot;%1&quot; dentro do projeto atual.</source>
        <translation>Could not update the position of the file &quot;%1&quot; within the current project.</translation>
    </message>
    <message>
        <source>  (desenvolvimento)</source>
        <translation>  (development)</translation>
    </message>
    <message>
        <source>(Selecione um item)</source>
        <translation>(Select an item)</translation>
    </message>
    <message>
        <source>Adicionar arquivo(s)...</source>
        <translation>Add file(s)...</translation>
    </message>
    <message>
        <source>Programa (sem extensão)</source>
        <translation>Program (no extension)</translation>
    </message>
    <message>
        <source>Executável (*.EXE)</source>
        <translation>Executable (*.EXE)</translation>
    </message>
    <message>
        <source>Biblioteca (*.a)</source>
        <translation>Library (*.a)</translation>
    </message>
    <message>
        <source>Biblioteca Dinâmica (*.so)</source>
        <translation>Shared Library (*.so)</translation>
    </message>
    <message>
        <source>Biblioteca   (*.LIB)</source>
        <translation>Library   (*.LIB)</translation>
    </message>
    <message>
        <source>Biblioteca Dinâmica (*.DLL)</source>
        <translation>Dynamic Library (*.DLL)</translation>
    </message>
    <message>
        <source>Programa (sem extensão)| *|Biblioteca (*.a)| *.a|Biblioteca Dinâmica (*.so)| *.so|Executável (*.EXE)| *.exe|Biblioteca (*.LIB)| *.lib|Biblioteca Dinâmica(*.DLL)| *.dll</source>
        <translation>Program (no extension)| *|Library (*.a)| *.a|Shared Library (*.so)| *.so|Executable (*.EXE)| *.exe|Library (*.LIB)| *.lib|Dynamic Library(*.DLL)| *.dll</translation>
    </message>
</context>
<context>
    <name>vorn::TProjectPage</name>
    <message>
        <source>Estrutura do Projeto</source>
        <translation>Project Structure</translation>
    </message>
    <message>
        <source>Pesquisa rápida</source>
        <translation>Quick search</translation>
    </message>
    <message>
        <source>&lt;b&gt;Data: &lt;/b&gt;(Arquivo não existe)</source>
        <translation>&lt;b&gt;Date: &lt;/b&gt;(File does not exist)</translation>
    </message>
    <message>
        <source>&lt;b&gt;Módulo: &lt;/b&gt;%1<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Pasta: &lt;/b&gt;%2<byte value="xd"/>
&lt;br&gt;%3</source>
        <translation>&lt;b&gt;Module: &lt;/b&gt;%1
&lt;br&gt;&lt;b&gt;Folder: &lt;/b&gt;%2
&lt;br&gt;%3</translation>
    </message>
    <message>
        <source>&lt;b&gt;Projeto: &lt;/b&gt;%1<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Pasta: &lt;/b&gt;%2<byte value="xd"/>
&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;<byte value="xd"/>
</source>
        <translation>&lt;b&gt;Project: &lt;/b&gt;%1
&lt;br&gt;&lt;b&gt;Folder: &lt;/b&gt;%2
&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;
</translation>
    </message>
    <message>
        <source>&lt;b&gt;Data: &lt;/b&gt;</source>
        <translation>&lt;b&gt;Date: &lt;/b&gt;</translation>
    </message>
</context>
<context>
    <name>vorn::TProjectScriptRecompile</name>
    <message>
        <source>Scripts para Recompilação do Projeto</source>
        <translation>Project Recompile Scripts</translation>
    </message>
    <message>
        <source>Recompila o projeto atual usando as versões selecionadas dos compiladores abaixo e executa os comandos específicos em etapas pre-determinadas.</source>
        <translation>Rebuilds the current project with the selected versions of the compilers below and runs the given commands at set stages.</translation>
    </message>
    <message>
        <source>Selecione os compiladores:</source>
        <translation>Select the compilers:</translation>
    </message>
    <message>
        <source>Marcar Todos</source>
        <translation>Check All</translation>
    </message>
    <message>
        <source>Inverter Marcação</source>
        <translation>Invert Checks</translation>
    </message>
    <message>
        <source>Marcar por Compilador</source>
        <translation>Check by Compiler</translation>
    </message>
    <message>
        <source> Defines  </source>
        <translation> Defines  </translation>
    </message>
    <message>
        <source>Informe abaixo as #DEFINEs específicas para esta recompilação. Note que esta opção sobrepõe as diretrivas informadas nas propriedades do projeto e são válidas apenas para esta seção.</source>
        <translation>Give below the #DEFINEs for this rebuild. Note that this option overrides the directives given in the project&apos;s properties and holds for this session only.</translation>
    </message>
    <message>
        <source>Tarefa Preparatória...</source>
        <translation>Preparatory Task...</translation>
    </message>
    <message>
        <source> Tarefa Preparatória </source>
        <translation> Preparatory Task </translation>
    </message>
    <message>
        <source>Especifique abaixo o programa ou arquivo de lote que será executado ANTES do processo de compilação iniciar-se. <byte value="xd"/>
<byte value="xd"/>
Geralmente este programa irá preparar uma pasta ou limpar os arquivos indesejados antes da compilação iniciar-se. <byte value="xd"/>
<byte value="xd"/>
Consulte &apos;Macros Disponíveis&apos; para maiores informações.</source>
        <translation>Give below the program or batch file that runs BEFORE the build starts. 

Usually this program prepares a folder or cleans unwanted files before the build starts. 

See &apos;Available Macros&apos; for more information.</translation>
    </message>
    <message>
        <source>Tarefa após Conclusão...</source>
        <translation>Task after Completion...</translation>
    </message>
    <message>
        <source> Tarefa após Conclusão  </source>
        <translation> Task after Completion  </translation>
    </message>
    <message>
        <source>Informe abaixo o programa ou arquivo de lote que será executado APÓS o processo de compilação for concluido com êxito. <byte value="xd"/>
<byte value="xd"/>
Geralmente este programa irá copiar o arquivo gerado para uma pasta diferente antes da compilação iniciar-se novamente. <byte value="xd"/>
<byte value="xd"/>
Consulte &apos;Macros Disponíveis&apos; para obter maiores detalhes.</source>
        <translation>Give below the program or batch file that runs AFTER the build finishes successfully. 

Usually this program copies the generated file to a different folder before the build starts again. 

See &apos;Available Macros&apos; for more details.</translation>
    </message>
    <message>
        <source>Macros Disponíveis</source>
        <translation>Available Macros</translation>
    </message>
    <message>
        <source>Executar!</source>
        <translation>Run!</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Marcar Compiladores</source>
        <translation>Check Compilers</translation>
    </message>
    <message>
        <source>Separe com vírgula os compiladores que deseja marcar como ativos:</source>
        <translation>Separate with commas the compilers you want to check as active:</translation>
    </message>
    <message>
        <source>Erro: nenhum compilador selecinado! Selecione ao menos um compilador para prosseguir com a tarefa.</source>
        <translation>Error: no compiler selected! Select at least one compiler to go on with the task.</translation>
    </message>
    <message>
        <source>Deseja realmente recompilar seu projeto para os compiladores nas versões selecionadas e executar as tarefas especificadas?</source>
        <translation>Do you really want to rebuild your project for the compilers in the selected versions and run the given tasks?</translation>
    </message>
    <message>
        <source>Recompilar?</source>
        <translation>Rebuild?</translation>
    </message>
    <message>
        <source>Erro ao processar as tarefas específicas solicitadas!</source>
        <translation>Error processing the requested tasks!</translation>
    </message>
    <message>
        <source>Processo de recompilação foi concluído com êxito! Deseja continuar recompilando usando outros parâmetros?</source>
        <translation>The rebuild finished successfully! Do you want to go on rebuilding with other parameters?</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Todos os arquivos (*);;Scripts (*.sh *.bat)</source>
        <translation>All files (*);;Scripts (*.sh *.bat)</translation>
    </message>
    <message>
        <source>Quando a VornStudio executar o aplicativo indicado para as tarefas antes e após o processo de compilação, ela irá processar a linha de comando informada e poderá substituir certos caracteres por outros valores pré-determinados em suas configurações.</source>
        <translation>When VornStudio runs the program given for the tasks before and after the build, it processes the given command line and may replace certain characters with other values set in its settings.</translation>
    </message>
    <message>
        <source>Veja uma tabela rudimentar dos possíveis valores:</source>
        <translation>Here is a rough table of the possible values:</translation>
    </message>
    <message>
        <source>($)   =&gt; Diretório onde seu projeto está gravado</source>
        <translation>($)   =&gt; Folder where your project is saved</translation>
    </message>
    <message>
        <source>(!)   =&gt; Diretório onde o arquivo final gerado será gravado</source>
        <translation>(!)   =&gt; Folder where the generated final file is saved</translation>
    </message>
    <message>
        <source>($h)  =&gt; Nome do compilador por extenso: CLIPPER/HARBOUR/XHARBOUR</source>
        <translation>($h)  =&gt; Full name of the compiler: CLIPPER/HARBOUR/XHARBOUR</translation>
    </message>
    <message>
        <source>($hV) =&gt; Nome do compilador abreviado, seguido da VERSAO do mesmo, ex: xHB_09971 ou HB_110</source>
        <translation>($hV) =&gt; Short name of the compiler, followed by its VERSION, e.g.: xHB_09971 or HB_110</translation>
    </message>
    <message>
        <source>($v)  =&gt; Numero da versao do seu compilador, ex: 09971</source>
        <translation>($v)  =&gt; Version number of your compiler, e.g.: 09971</translation>
    </message>
    <message>
        <source>($j)  =&gt; Nome do compilador abreviado, ex: HB, xHB, CLIPPER (!?)</source>
        <translation>($j)  =&gt; Short name of the compiler, e.g.: HB, xHB, CLIPPER (!?)</translation>
    </message>
    <message>
        <source>($*)  =&gt; Nome arquivo final gerado pelo processo de compilação com PATH + NOME + .EXT</source>
        <translation>($*)  =&gt; Name of the final file generated by the build with PATH + NAME + .EXT</translation>
    </message>
    <message>
        <source>($*1) =&gt; Nome arquivo final gerado pelo processo de compilação com PATH + NOME</source>
        <translation>($*1) =&gt; Name of the final file generated by the build with PATH + NAME</translation>
    </message>
    <message>
        <source>($*2) =&gt; Nome arquivo final gerado pelo processo de compilação com NOME + .EXT</source>
        <translation>($*2) =&gt; Name of the final file generated by the build with NAME + .EXT</translation>
    </message>
    <message>
        <source>($*3) =&gt; Nome arquivo final gerado pelo processo de compilação com NOME</source>
        <translation>($*3) =&gt; Name of the final file generated by the build with NAME</translation>
    </message>
    <message>
        <source>($*4) =&gt; Extensão do arquivo final gerado pelo processo de compilação</source>
        <translation>($*4) =&gt; Extension of the final file generated by the build</translation>
    </message>
    <message>
        <source>Tenha em mente que o aplicativo será sempre executado no mesmo diretorio onde seu projeto está gravado.</source>
        <translation>Keep in mind that the program always runs in the folder where your project is saved.</translation>
    </message>
    <message>
        <source>Se for necessário executar mais de um comando por vez, separe-os com um duas barras verticais || e se for necessário chamar algum arquivo de lote, chame-o com o comando CALL.</source>
        <translation>If more than one command must run at a time, separate them with two vertical bars || and if a batch file must be called, call it with the CALL command.</translation>
    </message>
    <message>
        <source>Tecle ENTER para continuar.</source>
        <translation>Press ENTER to continue.</translation>
    </message>
</context>
<context>
    <name>vorn::TProjectTool</name>
    <message>
        <source>&amp;Projeto</source>
        <translation>&amp;Project</translation>
    </message>
    <message>
        <source>Abrir Projeto...</source>
        <translation>Open Project...</translation>
    </message>
    <message>
        <source>Abrir projeto...</source>
        <translation>Open project...</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Salvar como...</source>
        <translation>&amp;Save as...</translation>
    </message>
    <message>
        <source>&amp;Módulo Principal</source>
        <translation>&amp;Main Module</translation>
    </message>
    <message>
        <source>A&amp;lternar</source>
        <translation>&amp;Switch</translation>
    </message>
    <message>
        <source>Não há outro projeto recente para alternar!</source>
        <translation>There is no other recent project to switch to!</translation>
    </message>
    <message>
        <source>&amp;Gerenciador de Projetos</source>
        <translation>Project &amp;Manager</translation>
    </message>
    <message>
        <source>Renomear arquivo...</source>
        <translation>Rename file...</translation>
    </message>
    <message>
        <source>Renomear Arquivo...</source>
        <translation>Rename File...</translation>
    </message>
    <message>
        <source>&amp;Propriedades...</source>
        <translation>&amp;Properties...</translation>
    </message>
    <message>
        <source>&amp;Adicionar arquivo...</source>
        <translation>&amp;Add file...</translation>
    </message>
    <message>
        <source>Projeto do hbmk2...</source>
        <translation>hbmk2 project...</translation>
    </message>
    <message>
        <source>&amp;Remover arquivo...</source>
        <translation>&amp;Remove file...</translation>
    </message>
    <message>
        <source>Salvar novo projeto...</source>
        <translation>Save new project...</translation>
    </message>
    <message>
        <source>Já existe um projeto carregado atualmente na memória com este mesmo nome de arquivo! Salve seu novo projeto com outro nome ou feche o projeto aberto para poder utilizar este nome.</source>
        <translation>A project with this same file name is already loaded in memory! Save your new project under another name or close the open project to use this name.</translation>
    </message>
    <message>
        <source>Você precisa salvar o documento pelo menos uma vez para poder renomeá-lo.</source>
        <translation>You need to save the document at least once to rename it.</translation>
    </message>
    <message>
        <source>Não foi possível determinar o arquivo original para renomear.</source>
        <translation>Could not determine the original file to rename.</translation>
    </message>
    <message>
        <source>Renomear arquivo</source>
        <translation>Rename file</translation>
    </message>
    <message>
        <source>Informe o novo nome para o arquivo:</source>
        <translation>Give the new name of the file:</translation>
    </message>
    <message>
        <source>Efetuado!</source>
        <translation>Done!</translation>
    </message>
    <message>
        <source>Remover arquivo do projeto</source>
        <translation>Remove file from the project</translation>
    </message>
    <message>
        <source>Deseja realmente remover o arquivo %1 do projeto?</source>
        <translation>Do you really want to remove the file %1 from the project?</translation>
    </message>
    <message>
        <source>Confirmar Remoção</source>
        <translation>Confirm Removal</translation>
    </message>
    <message>
        <source>Arquivo não encontrado!</source>
        <translation>File not found!</translation>
    </message>
    <message>
        <source>Deseja criar o projeto<byte value="xd"/>
%1<byte value="xd"/>
com os arquivos listados em<byte value="xd"/>
%2?</source>
        <translation>Create the project
%1
with the files listed in
%2?</translation>
    </message>
    <message>
        <source>Já está no projeto: %1</source>
        <translation>Already in the project: %1</translation>
    </message>
    <message>
        <source>Ignorado: %1</source>
        <translation>Ignored: %1</translation>
    </message>
    <message>
        <source>Projetos do Vorn Studio (*.Vorn)|*.Vorn</source>
        <translation>Vorn Studio projects (*.Vorn)|*.Vorn</translation>
    </message>
    <message>
        <source>Projeto do MED...</source>
        <translation>MED project...</translation>
    </message>
    <message>
        <source>Projeto do MyMake...</source>
        <translation>MyMake project...</translation>
    </message>
    <message>
        <source>Projeto do xBuild...</source>
        <translation>xBuild project...</translation>
    </message>
    <message>
        <source>Projeto do xMate...</source>
        <translation>xMate project...</translation>
    </message>
    <message>
        <source>Arquivo LNK...</source>
        <translation>LNK file...</translation>
    </message>
    <message>
        <source>Projeto do HbMake...</source>
        <translation>HbMake project...</translation>
    </message>
    <message>
        <source>Projeto do BrMake...</source>
        <translation>BrMake project...</translation>
    </message>
    <message>
        <source>Projetos do Vorn Studio (*.Vorn)| *.Vorn</source>
        <translation>Vorn Studio projects (*.Vorn)| *.Vorn</translation>
    </message>
    <message>
        <source>Importar projeto do MED...</source>
        <translation>Import MED project...</translation>
    </message>
    <message>
        <source>Projetos do MED (*.mpj)| *.mpj</source>
        <translation>MED projects (*.mpj)| *.mpj</translation>
    </message>
    <message>
        <source>Importar projeto do MED</source>
        <translation>Import MED project</translation>
    </message>
    <message>
        <source>Importar projeto do MyMake...</source>
        <translation>Import MyMake project...</translation>
    </message>
    <message>
        <source>Arquivos do MyMake (*.mmk)| *.mmk</source>
        <translation>MyMake files (*.mmk)| *.mmk</translation>
    </message>
    <message>
        <source>Importar projeto do MyMake</source>
        <translation>Import MyMake project</translation>
    </message>
    <message>
        <source>Importar projeto do xBuild...</source>
        <translation>Import xBuild project...</translation>
    </message>
    <message>
        <source>Projetos do xBuild (*.xbp)| *.xbp</source>
        <translation>xBuild projects (*.xbp)| *.xbp</translation>
    </message>
    <message>
        <source>Importar projeto do xBuild</source>
        <translation>Import xBuild project</translation>
    </message>
    <message>
        <source>Importar projeto do xMate...</source>
        <translation>Import xMate project...</translation>
    </message>
    <message>
        <source>Projetos do xMate (*.xhp)| *.xhp</source>
        <translation>xMate projects (*.xhp)| *.xhp</translation>
    </message>
    <message>
        <source>Importar projeto do xMate</source>
        <translation>Import xMate project</translation>
    </message>
    <message>
        <source>Importar projeto do hbmk2...</source>
        <translation>Import hbmk2 project...</translation>
    </message>
    <message>
        <source>Projetos do hbmk2 (*.hbp;*.hbm;*.hbc)| *.hbp;*.hbm;*.hbc</source>
        <translation>hbmk2 projects (*.hbp;*.hbm;*.hbc)| *.hbp;*.hbm;*.hbc</translation>
    </message>
    <message>
        <source>Importar projeto do hbmk2</source>
        <translation>Import hbmk2 project</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1 — %2 (não instalado)</source>
        <translation>%1 — %2 (not installed)</translation>
    </message>
    <message>
        <source>Compilador do novo projeto</source>
        <translation>Toolchain of the new project</translation>
    </message>
    <message>
        <source>Deseja incluir os arquivos listados em<byte value="xd"/>
%1<byte value="xd"/>
no projeto atual?<byte value="xd"/>
<byte value="xd"/>
Sim: incluí-los no projeto atual.<byte value="xd"/>
Não: criar o projeto novo<byte value="xd"/>
%2</source>
        <translation>Add the files listed in<byte value="xd"/>
%1<byte value="xd"/>
to the current project?<byte value="xd"/>
<byte value="xd"/>
Yes: add them to the current project.<byte value="xd"/>
No: make the new project<byte value="xd"/>
%2</translation>
    </message>
</context>
<context>
    <name>vorn::TPropertyGrid</name>
    <message>
        <source>Propriedade</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>vorn::TQuickOpenTool</name>
    <message>
        <source>Abrir arquivo pelo nome...</source>
        <translation>Open file by name...</translation>
    </message>
    <message>
        <source>Paleta de comandos...</source>
        <translation>Command palette...</translation>
    </message>
    <message>
        <source>Ir para símbolo no espaço de trabalho...</source>
        <translation>Go to symbol in workspace...</translation>
    </message>
    <message>
        <source>Nome do arquivo a abrir</source>
        <translation>Name of the file to open</translation>
    </message>
    <message>
        <source>Comando a executar</source>
        <translation>Command to run</translation>
    </message>
    <message>
        <source>Símbolo do projeto</source>
        <translation>Project symbol</translation>
    </message>
    <message>
        <source>Nenhum projeto aberto</source>
        <translation>No project open</translation>
    </message>
</context>
<context>
    <name>vorn::TQuickPick</name>
    <message>
        <source>Nenhum resultado</source>
        <translation>No results</translation>
    </message>
</context>
<context>
    <name>vorn::TRecoveryDialog</name>
    <message>
        <source>Recuperar documentos</source>
        <translation>Recover documents</translation>
    </message>
    <message>
        <source>O Vorn Studio terminou sem salvar estes documentos. O texto deles foi guardado: recupere-o (o arquivo em disco só muda quando você salvar) ou descarte-o.</source>
        <translation>Vorn Studio ended without saving these documents. Their text was kept: recover it (the file on disk changes only when you save) or discard it.</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Guardado em</source>
        <translation>Kept at</translation>
    </message>
    <message>
        <source>Recuperar todos</source>
        <translation>Recover all</translation>
    </message>
    <message>
        <source>Decidir depois</source>
        <translation>Decide later</translation>
    </message>
    <message>
        <source>Os documentos não decididos são oferecidos de novo no próximo início.</source>
        <translation>Documents not decided are offered again at the next start.</translation>
    </message>
    <message>
        <source>Sem título %1</source>
        <translation>Untitled %1</translation>
    </message>
    <message>
        <source>Documento novo</source>
        <translation>New document</translation>
    </message>
    <message>
        <source>Recuperar</source>
        <translation>Recover</translation>
    </message>
    <message>
        <source>Descartar</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Comparar</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Compara o texto recuperado com o arquivo em disco</source>
        <translation>Compares the recovered text with the file on disk</translation>
    </message>
    <message>
        <source>Recuperado</source>
        <translation>Recovered</translation>
    </message>
    <message>
        <source>Descartado</source>
        <translation>Discarded</translation>
    </message>
</context>
<context>
    <name>vorn::TRecoveryKeeper</name>
    <message>
        <source>Não foi possível abrir uma aba para o texto recuperado de </source>
        <translation>Could not open a tab for the recovered text of </translation>
    </message>
    <message>
        <source>um documento novo</source>
        <translation>a new document</translation>
    </message>
    <message>
        <source>Não há arquivo em disco para comparar.</source>
        <translation>There is no file on disk to compare with.</translation>
    </message>
    <message>
        <source>recuperado-%1</source>
        <translation>recovered-%1</translation>
    </message>
    <message>
        <source>Não foi possível abrir a comparação.</source>
        <translation>Could not open the comparison.</translation>
    </message>
</context>
<context>
    <name>vorn::TReplaceFilesWindow</name>
    <message>
        <source>Substituir Texto em Arquivos</source>
        <translation>Replace Text in Files</translation>
    </message>
    <message>
        <source>Pasta dos arquivos</source>
        <translation>Files folder</translation>
    </message>
    <message>
        <source>P&amp;rocurar por:</source>
        <translation>&amp;Find what:</translation>
    </message>
    <message>
        <source>Substituir p&amp;or:</source>
        <translation>Replace &amp;with:</translation>
    </message>
    <message>
        <source>&amp;Tipos de arquivos:</source>
        <translation>File &amp;types:</translation>
    </message>
    <message>
        <source>Pesquisar &amp;em:</source>
        <translation>Search &amp;in:</translation>
    </message>
    <message>
        <source>&amp;Diferenciar Maiúsculas/Minúsculas</source>
        <translation>&amp;Match case</translation>
    </message>
    <message>
        <source>&amp;Coincidir palavra inteira</source>
        <translation>&amp;Whole words only</translation>
    </message>
    <message>
        <source>&amp;Sistema de arquivos</source>
        <translation>&amp;File system</translation>
    </message>
    <message>
        <source>Incluir s&amp;ubpastas</source>
        <translation>Include s&amp;ubfolders</translation>
    </message>
    <message>
        <source>Todos os &amp;arquivos do projeto</source>
        <translation>All the project&apos;s &amp;files</translation>
    </message>
    <message>
        <source>Todos os arquivos a&amp;bertos</source>
        <translation>All &amp;open files</translation>
    </message>
    <message>
        <source>Arquivo / posição</source>
        <translation>File / position</translation>
    </message>
    <message>
        <source>Antes</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Depois</source>
        <translation>After</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Substitu&amp;ir marcados</source>
        <translation>Replace &amp;checked</translation>
    </message>
    <message>
        <source>Des&amp;fazer</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Fec&amp;har</source>
        <translation>C&amp;lose</translation>
    </message>
    <message>
        <source>Restaura os arquivos gravados pela última substituição</source>
        <translation>Restores the files written by the last replace</translation>
    </message>
    <message>
        <source>Os critérios mudaram: visualize de novo.</source>
        <translation>The criteria changed: preview again.</translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Informe o texto a substituir.</source>
        <translation>Give the text to replace.</translation>
    </message>
    <message>
        <source>Pasta não encontrada: </source>
        <translation>Folder not found: </translation>
    </message>
    <message>
        <source>Procurando...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>não será alterado: %1</source>
        <translation>will not be changed: %1</translation>
    </message>
    <message>
        <source>%1 ocorrência(s)%2</source>
        <translation>%1 occurrence(s)%2</translation>
    </message>
    <message>
        <source> - aberto no editor</source>
        <translation> - open in the editor</translation>
    </message>
    <message>
        <source>Linha %1, coluna %2</source>
        <translation>Line %1, column %2</translation>
    </message>
    <message>
        <source>%1%2 ocorrência(s) em %3 arquivo(s), de %4 arquivo(s) lido(s).</source>
        <translation>%1%2 occurrence(s) in %3 file(s), of %4 file(s) read.</translation>
    </message>
    <message>
        <source>Interrompido: </source>
        <translation>Interrupted: </translation>
    </message>
    <message>
        <source> %1 binário(s) ignorado(s).</source>
        <translation> %1 binary file(s) skipped.</translation>
    </message>
    <message>
        <source> %1 arquivo(s) não pode(m) ser alterado(s).</source>
        <translation> %1 file(s) cannot be changed.</translation>
    </message>
    <message>
        <source> Desmarque o que não deve mudar e clique em &quot;Substituir marcados&quot;.</source>
        <translation> Uncheck what must not change and click &quot;Replace checked&quot;.</translation>
    </message>
    <message>
        <source>o editor não está disponível</source>
        <translation>the editor is not available</translation>
    </message>
    <message>
        <source>não alterado: %1</source>
        <translation>not changed: %1</translation>
    </message>
    <message>
        <source>%1 ocorrência(s) substituída(s) em %2 arquivo(s).</source>
        <translation>%1 occurrence(s) replaced in %2 file(s).</translation>
    </message>
    <message>
        <source> %1 aberto(s) no editor: alterado(s) lá, sem salvar (Ctrl+Z desfaz na aba).</source>
        <translation> %1 open in the editor: changed there, not saved (Ctrl+Z undoes it in the tab).</translation>
    </message>
    <message>
        <source> %1 arquivo(s) não alterado(s), listado(s) acima.</source>
        <translation> %1 file(s) not changed, listed above.</translation>
    </message>
    <message>
        <source>mudou depois da substituição</source>
        <translation>changed after the replace</translation>
    </message>
    <message>
        <source>não restaurado: %1</source>
        <translation>not restored: %1</translation>
    </message>
    <message>
        <source>%1 arquivo(s) restaurado(s).</source>
        <translation>%1 file(s) restored.</translation>
    </message>
    <message>
        <source> %1 não restaurado(s), listado(s) acima.</source>
        <translation> %1 not restored, listed above.</translation>
    </message>
    <message>
        <source>é uma ligação simbólica (não é seguida)</source>
        <translation>it is a symbolic link (not followed)</translation>
    </message>
    <message>
        <source> - atenção: %1</source>
        <translation> - warning: %1</translation>
    </message>
    <message>
        <source> %1 arquivo(s) com aviso, desmarcado(s).</source>
        <translation> %1 file(s) with a warning, unmarked.</translation>
    </message>
</context>
<context>
    <name>vorn::TRunParameters</name>
    <message>
        <source>Parâmetros para execução</source>
        <translation>Run parameters</translation>
    </message>
    <message>
        <source>Parâmetros</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Informe abaixo os parâmetros necessários para a correta execução deste projeto.</source>
        <translation>Give below the parameters this project needs to run correctly.</translation>
    </message>
    <message>
        <source>&amp;Parâmetros para execução (opcional):</source>
        <translation>&amp;Run parameters (optional):</translation>
    </message>
    <message>
        <source>&amp;Executar este aplicativo neste diretório:</source>
        <translation>&amp;Run this program in this folder:</translation>
    </message>
    <message>
        <source>&amp;Padrão para todos os projetos</source>
        <translation>&amp;Default for all projects</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Selecione a pasta onde deseja executar este aplicativo</source>
        <translation>Select the folder where you want to run this program</translation>
    </message>
</context>
<context>
    <name>vorn::TStructurePanel</name>
    <message>
        <source>Ordem da estrutura: alfabética ou do código</source>
        <translation>Structure order: alphabetical or as in the code</translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>(Nenhuma informação disponível)</source>
        <translation>(No information available)</translation>
    </message>
    <message>
        <source>Objeto %1</source>
        <translation>Object %1</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Linha: &lt;/b&gt;%2<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Tipo: &lt;/b&gt;%3&lt;/b&gt;<byte value="xd"/>
</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;
&lt;br&gt;&lt;b&gt;Line: &lt;/b&gt;%2
&lt;br&gt;&lt;b&gt;Type: &lt;/b&gt;%3&lt;/b&gt;
</translation>
    </message>
</context>
<context>
    <name>vorn::TSymbolRefsTool</name>
    <message>
        <source>Arquivo / linha</source>
        <translation>File / line</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Texto</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Referências</source>
        <translation>References</translation>
    </message>
    <message>
        <source>Localizar re&amp;ferências</source>
        <translation>Find re&amp;ferences</translation>
    </message>
    <message>
        <source>Re&amp;nomear símbolo...</source>
        <translation>Re&amp;name symbol...</translation>
    </message>
    <message>
        <source>Salve o arquivo antes de procurar as referências de um símbolo.</source>
        <translation>Save the file before looking for the references of a symbol.</translation>
    </message>
    <message>
        <source>linha %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>Referências de %1: %2 uso(s) em %3 arquivo(s)</source>
        <translation>References of %1: %2 use(s) in %3 file(s)</translation>
    </message>
    <message>
        <source>Renomear símbolo</source>
        <translation>Rename symbol</translation>
    </message>
    <message>
        <source>Novo nome para %1:</source>
        <translation>New name for %1:</translation>
    </message>
    <message>
        <source>Renomear %1 para &quot;%2&quot;: %3 alteração(ões) em %4 arquivo(s).</source>
        <translation>Rename %1 to &quot;%2&quot;: %3 change(s) in %4 file(s).</translation>
    </message>
    <message>
        <source>Antes</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Depois</source>
        <translation>After</translation>
    </message>
    <message>
        <source>&amp;Renomear</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>O símbolo não foi renomeado: %1</source>
        <translation>The symbol was not renamed: %1</translation>
    </message>
    <message>
        <source>%1 está aberto somente para leitura</source>
        <translation>%1 is open read-only</translation>
    </message>
    <message>
        <source>o texto de %1 mudou desde a visualização</source>
        <translation>the text of %1 changed since the preview</translation>
    </message>
    <message>
        <source>%1 mudou (ou não pôde ser lido) desde a visualização</source>
        <translation>%1 changed (or could not be read) since the preview</translation>
    </message>
    <message>
        <source>o novo nome não cabe na codificação de %1</source>
        <translation>the new name does not fit the encoding of %1</translation>
    </message>
    <message>
        <source>Desfazer reno&amp;meação</source>
        <translation>Undo rena&amp;me</translation>
    </message>
    <message>
        <source>Desfazer renomeação</source>
        <translation>Undo rename</translation>
    </message>
    <message>
        <source>%1. Não foi possível pôr de volta todos os arquivos: com a mudança ficaram %2; sem ela, %3. As cópias dos arquivos como eram antes estão em %4.</source>
        <translation>%1. Not every file could be put back: %2 kept the change; %3 did not. Copies of the files as they were are in %4.</translation>
    </message>
    <message>
        <source>(nenhuma cópia pôde ser feita)</source>
        <translation>(no copy could be made)</translation>
    </message>
    <message>
        <source>A renomeação não foi desfeita: %1 mudou depois dela.</source>
        <translation>The rename was not undone: %1 changed after it.</translation>
    </message>
    <message>
        <source>A renomeação não foi desfeita: %1</source>
        <translation>The rename was not undone: %1</translation>
    </message>
</context>
<context>
    <name>vorn::TSymbolsTool</name>
    <message>
        <source>R&amp;ecompilar TAGs</source>
        <translation>R&amp;ebuild TAGs</translation>
    </message>
    <message>
        <source>Ordem al&amp;fabética</source>
        <translation>&amp;Alphabetical order</translation>
    </message>
    <message>
        <source>&amp;Sem Ordem</source>
        <translation>&amp;Unsorted</translation>
    </message>
    <message>
        <source>Sem Ordem</source>
        <translation>Unsorted</translation>
    </message>
    <message>
        <source>A-Z</source>
        <translation>A-Z</translation>
    </message>
    <message>
        <source>Recompilando as TAGs do projeto...</source>
        <translation>Rebuilding the project&apos;s TAGs...</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Analisando o projeto…</source>
        <translation>Analysing the project…</translation>
    </message>
</context>
<context>
    <name>vorn::TSyntax</name>
    <message>
        <source>Fim de instrução esperado, encontrado &apos;%1&apos;</source>
        <translation>End of statement expected, found &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Bloco sem o seu fim (%1)</source>
        <translation>Block without its end (%1)</translation>
    </message>
    <message>
        <source>Blocos aninhados demais</source>
        <translation>Blocks nested too deeply</translation>
    </message>
    <message>
        <source>&apos;%1&apos; sem o início do seu bloco</source>
        <translation>&apos;%1&apos; without the start of its block</translation>
    </message>
    <message>
        <source>&apos;%1&apos; fora do seu bloco</source>
        <translation>&apos;%1&apos; outside its block</translation>
    </message>
    <message>
        <source>Nome de variável esperado</source>
        <translation>Variable name expected</translation>
    </message>
    <message>
        <source>IN esperado</source>
        <translation>IN expected</translation>
    </message>
    <message>
        <source>TO esperado</source>
        <translation>TO expected</translation>
    </message>
    <message>
        <source>END sem um bloco aberto</source>
        <translation>END without an open block</translation>
    </message>
    <message>
        <source>Nome de função esperado</source>
        <translation>Function name expected</translation>
    </message>
    <message>
        <source>Nome de parâmetro esperado</source>
        <translation>Parameter name expected</translation>
    </message>
    <message>
        <source>&apos;,&apos; ou fim dos parâmetros esperado</source>
        <translation>&apos;,&apos; or end of the parameters expected</translation>
    </message>
    <message>
        <source>Nome de classe esperado</source>
        <translation>Class name expected</translation>
    </message>
    <message>
        <source>Nome de membro esperado</source>
        <translation>Member name expected</translation>
    </message>
    <message>
        <source>&apos;]&apos; esperado</source>
        <translation>&apos;]&apos; expected</translation>
    </message>
    <message>
        <source>Expressão aninhada demais</source>
        <translation>Expression nested too deeply</translation>
    </message>
    <message>
        <source>&apos;)&apos; esperado</source>
        <translation>&apos;)&apos; expected</translation>
    </message>
    <message>
        <source>Nome de mensagem esperado</source>
        <translation>Message name expected</translation>
    </message>
    <message>
        <source>Expressão esperada</source>
        <translation>Expression expected</translation>
    </message>
    <message>
        <source>Expressão incompleta</source>
        <translation>Incomplete expression</translation>
    </message>
    <message>
        <source>Expressão esperada, encontrado &apos;%1&apos;</source>
        <translation>Expression expected, found &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Nome esperado</source>
        <translation>Name expected</translation>
    </message>
    <message>
        <source>&apos;}&apos; esperado</source>
        <translation>&apos;}&apos; expected</translation>
    </message>
    <message>
        <source>Valor padrão de parâmetro não é aceito pelo compilador</source>
        <translation>The compiler does not accept a parameter&apos;s default value</translation>
    </message>
</context>
<context>
    <name>vorn::TTemplateEditor</name>
    <message>
        <source>Editar Template - </source>
        <translation>Edit Template - </translation>
    </message>
    <message>
        <source>&amp;Nome do Template:</source>
        <translation>Template &amp;name:</translation>
    </message>
    <message>
        <source>&amp;Código do Template:</source>
        <translation>Template &amp;code:</translation>
    </message>
    <message>
        <source>Variáveis</source>
        <translation>Variables</translation>
    </message>
    <message>
        <source>Nenhuma variável encontrada</source>
        <translation>No variable found</translation>
    </message>
    <message>
        <source>Salvar texto como...</source>
        <translation>Save text as...</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Texto (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source> salvo com sucesso!</source>
        <translation> saved successfully!</translation>
    </message>
    <message>
        <source>Texto (*.txt);;Todos os arquivos (*)</source>
        <translation>Text (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Confirma importar o conteúdo do arquivo %1 no template atual?</source>
        <translation>Import the content of the file %1 into the current template?</translation>
    </message>
    <message>
        <source>Importar?</source>
        <translation>Import?</translation>
    </message>
    <message>
        <source>Comentário/Obs. sobre este Template:</source>
        <translation>Comment/Notes on this Template:</translation>
    </message>
    <message>
        <source>&amp;Geral</source>
        <translation>&amp;General</translation>
    </message>
    <message>
        <source>Variável</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Rótulo</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Valor default</source>
        <translation>Default value</translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>&amp;Testar</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>&amp;Variável:</source>
        <translation>&amp;Variable:</translation>
    </message>
    <message>
        <source>Rót&amp;ulo:</source>
        <translation>La&amp;bel:</translation>
    </message>
    <message>
        <source>Valor &amp;padrão:</source>
        <translation>&amp;Default value:</translation>
    </message>
    <message>
        <source>&amp;Tipo:</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>&amp;Parâmetros</source>
        <translation>&amp;Parameters</translation>
    </message>
    <message>
        <source>Testar</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirma a exclusão deste parâmetro da listagem?</source>
        <translation>Delete this parameter from the list?</translation>
    </message>
    <message>
        <source>Excluir?</source>
        <translation>Delete?</translation>
    </message>
    <message>
        <source>Informe o nome do template.</source>
        <translation>Give the template&apos;s name.</translation>
    </message>
    <message>
        <source>A linha %1 do código começa com &quot;!&quot;: ao ler a biblioteca de novo, ela encerraria o template. Comece essa linha com outro caractere.</source>
        <translation>Line %1 of the code starts with &quot;!&quot;: when the library is read again, it would end the template. Start that line with another character.</translation>
    </message>
    <message>
        <source>O parâmetro %1 não tem variável.</source>
        <translation>The parameter %1 has no variable.</translation>
    </message>
    <message>
        <source>A variável %1 aparece mais de uma vez.</source>
        <translation>The variable %1 appears more than once.</translation>
    </message>
</context>
<context>
    <name>vorn::TTemplateLibraryDialog</name>
    <message>
        <source>Biblioteca de Templates</source>
        <translation>Template Library</translation>
    </message>
    <message>
        <source>&amp;Templates instalados:</source>
        <translation>&amp;Installed templates:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Adicionar...</source>
        <translation>&amp;Add...</translation>
    </message>
    <message>
        <source>&amp;Editar...</source>
        <translation>&amp;Edit...</translation>
    </message>
    <message>
        <source>&amp;Duplicar</source>
        <translation>&amp;Duplicate</translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Deseja realmente excluir este Template da biblioteca?
Lembramos que esta alteração é permanente e que não pode ser desfeita - confirma?</source>
        <translation>Do you really want to delete this Template from the library?
Please note that this change is permanent and cannot be undone - confirm?</translation>
    </message>
    <message>
        <source>Remover &quot;%1&quot;?</source>
        <translation>Remove &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Deseja salvar as alterações feitas na biblioteca de templates antes de prosseguir?

Clique em:</source>
        <translation>Save the changes made to the template library before going on?

Click:</translation>
    </message>
    <message>
        <source>
* Sim, para salvar as alterações feitas</source>
        <translation>
* Yes, to save the changes made</translation>
    </message>
    <message>
        <source>
* Não, para discartar quaisquer modificações</source>
        <translation>
* No, to discard any changes</translation>
    </message>
    <message>
        <source>
* Cancelar, para retornar à tela anterior</source>
        <translation>
* Cancel, to return to the previous screen</translation>
    </message>
    <message>
        <source>Salvar alterações?</source>
        <translation>Save changes?</translation>
    </message>
</context>
<context>
    <name>vorn::TTemplateParamsForm</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vorn::TTemplatesTool</name>
    <message>
        <source>&amp;Templates</source>
        <translation>&amp;Templates</translation>
    </message>
    <message>
        <source>Template...</source>
        <translation>Template...</translation>
    </message>
    <message>
        <source>(Nenhum template encontrado)</source>
        <translation>(No template found)</translation>
    </message>
</context>
<context>
    <name>vorn::TTextEditorDialog</name>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Tecle ENTER para obter uma nova linha, Ctrl+Tab para alternar o foco.</source>
        <translation>Press ENTER for a new line, Ctrl+Tab to move the focus.</translation>
    </message>
    <message>
        <source>&amp;Abrir</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt);;Todos os arquivos (*)</source>
        <translation>Text files (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Arquivo texto &quot;%1&quot; salvo com sucesso!</source>
        <translation>Text file &quot;%1&quot; saved successfully!</translation>
    </message>
    <message>
        <source>Nenhuma Linha</source>
        <translation>No Lines</translation>
    </message>
    <message>
        <source>1 Linha</source>
        <translation>1 Line</translation>
    </message>
    <message>
        <source>%1 Linhas</source>
        <translation>%1 Lines</translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo %1</source>
        <translation>Could not read the file %1</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>vorn::TToolsMenu</name>
    <message>
        <source>Configurar impressão...</source>
        <translation>Print setup...</translation>
    </message>
    <message>
        <source>Configurar impressão</source>
        <translation>Print setup</translation>
    </message>
    <message>
        <source>Configurar página...</source>
        <translation>Page setup...</translation>
    </message>
    <message>
        <source>Visualizar impressão...</source>
        <translation>Print preview...</translation>
    </message>
    <message>
        <source>Imprimir...</source>
        <translation>Print...</translation>
    </message>
    <message>
        <source>Vorn Studio</source>
        <translation>Vorn Studio</translation>
    </message>
    <message>
        <source>Imprimir os números de &amp;linha</source>
        <translation>Print the &amp;line numbers</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o documento.</source>
        <translation>Could not print the document.</translation>
    </message>
    <message>
        <source>Selecione no editor o texto a traduzir.</source>
        <translation>Select in the editor the text to translate.</translation>
    </message>
    <message>
        <source>C&amp;onfigurar Ferramentas...</source>
        <translation>C&amp;onfigure Tools...</translation>
    </message>
    <message>
        <source>&amp;Traduzir Texto</source>
        <translation>&amp;Translate Text</translation>
    </message>
    <message>
        <source>Traduzir Texto selecionado</source>
        <translation>Translate the selected text</translation>
    </message>
    <message>
        <source>&amp;Prompt de comando</source>
        <translation>Command &amp;prompt</translation>
    </message>
    <message>
        <source>terminal</source>
        <translation>terminal</translation>
    </message>
    <message>
        <source>Exibe o prompt de comando</source>
        <translation>Shows the command prompt</translation>
    </message>
    <message>
        <source>Explorar esta pasta...</source>
        <translation>Explore this folder...</translation>
    </message>
    <message>
        <source>G&amp;oogle Pesquisar...</source>
        <translation>G&amp;oogle Search...</translation>
    </message>
    <message>
        <source>Pesquisar no Google</source>
        <translation>Search on Google</translation>
    </message>
    <message>
        <source>&amp;MSDN Pesquisar...</source>
        <translation>&amp;MSDN Search...</translation>
    </message>
    <message>
        <source>Procurar no MSDN o texto selecionado</source>
        <translation>Search MSDN for the selected text</translation>
    </message>
    <message>
        <source>&amp;xHDN On-line</source>
        <translation>&amp;xHDN On-line</translation>
    </message>
    <message>
        <source>Look at xHDN documentation</source>
        <translation>Look at xHDN documentation</translation>
    </message>
    <message>
        <source>&amp;BCC - Guia de Referência</source>
        <translation>&amp;BCC - Reference Guide</translation>
    </message>
    <message>
        <source>C&amp;hecar novas atualizações...</source>
        <translation>C&amp;heck for updates...</translation>
    </message>
    <message>
        <source>&amp;Sobre a Vorn Studio...</source>
        <translation>&amp;About Vorn Studio...</translation>
    </message>
    <message>
        <source>Sobre a Vorn Studio</source>
        <translation>About Vorn Studio</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Ambiente de desenvolvimento para a família xBase: Harbour, xHarbour e Clipper, com fontes em C.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Development environment for the xBase family: Harbour, xHarbour and Clipper, with C sources.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Exibe informações sobre este aplicativo</source>
        <translation>Shows information about this program</translation>
    </message>
    <message>
        <source>Não há conexão com a internet disponível neste momento!</source>
        <translation>There is no internet connection available at the moment!</translation>
    </message>
    <message>
        <source>Não é possível verificar se há atualizações disponíveis.</source>
        <translation>Cannot check whether updates are available.</translation>
    </message>
    <message>
        <source>Ocorreu um erro durante o processo e infelizmente não foi possível verificar se há atualizações disponíveis para o seu produto. Por favor, tente mais tarde executar novamente este procedimento e desde já pedimos desculpas pelo transtorno.</source>
        <translation>An error occurred during the process and unfortunately it was not possible to check whether updates are available for your product. Please try this again later; we apologise for the inconvenience.</translation>
    </message>
    <message>
        <source>Parabéns! Você já está utilizando a versão mais recente da Vorn Studio e portanto não há atualizações disponíveis.</source>
        <translation>Congratulations! You are already using the latest version of Vorn Studio, so there are no updates available.</translation>
    </message>
    <message>
        <source>Vorn Studio v%1 Release %2</source>
        <translation>Vorn Studio v%1 Release %2</translation>
    </message>
    <message>
        <source>Informações sobre a Vorn Studio</source>
        <translation>About Vorn Studio</translation>
    </message>
    <message>
        <source>Vorn Studio versão %1 Release %2</source>
        <translation>Vorn Studio version %1 Release %2</translation>
    </message>
    <message>
        <source>Uma nova versão da Vorn Studio foi encotrada!</source>
        <translation>A new version of Vorn Studio was found!</translation>
    </message>
    <message>
        <source>Versão atualmente instalada: %1</source>
        <translation>Installed version: %1</translation>
    </message>
    <message>
        <source>Versão encontrada no site: %1 Release %2</source>
        <translation>Version found on the site: %1 Release %2</translation>
    </message>
    <message>
        <source>Não há nenhuma nota ou informação adicional disponível.</source>
        <translation>There are no notes or further information available.</translation>
    </message>
    <message>
        <source>&amp;Visitar site do produto</source>
        <translation>&amp;Visit the product&apos;s site</translation>
    </message>
    <message>
        <source>Clique aqui para fazer o download da última versão!</source>
        <translation>Click here to download the latest version!</translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Não foi possível gravar as ferramentas: %1</source>
        <translation>Could not write the tools: %1</translation>
    </message>
    <message>
        <source>Programa da ferramenta &quot;%1&quot; não encontrado.</source>
        <translation>The tool&apos;s program &quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>Pasta de trabalho da ferramenta não encontrada: %1</source>
        <translation>The tool&apos;s working folder was not found: %1</translation>
    </message>
    <message>
        <source>Nenhum terminal encontrado para a ferramenta &quot;%1&quot;.</source>
        <translation>No terminal found for the tool &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Não foi possível iniciar: %1</source>
        <translation>Could not start: %1</translation>
    </message>
    <message>
        <source>Não há documento aberto para ser enviado!</source>
        <translation>There is no open document to send!</translation>
    </message>
    <message>
        <source>O arquivo atualmente aberto não suporta esta operação.</source>
        <translation>The file currently open does not support this operation.</translation>
    </message>
    <message>
        <source>Não foi possível determinar o arquivo original para enviar.</source>
        <translation>Could not determine the original file to send.</translation>
    </message>
    <message>
        <source>Exportar para...</source>
        <translation>Export to...</translation>
    </message>
    <message>
        <source>Arquivo exportado com sucesso! Deseja abri-lo no seu editor padrão para visualizar os resultados?</source>
        <translation>File exported successfully! Open it in your default editor to see the results?</translation>
    </message>
    <message>
        <source>Exportação concluída!</source>
        <translation>Export finished!</translation>
    </message>
    <message>
        <source>Nenhum programa abre este arquivo: </source>
        <translation>No program opens this file: </translation>
    </message>
    <message>
        <source>Você precisa salvar o documento pelo menos uma vez para poder renomeá-lo.</source>
        <translation>You need to save the document at least once to rename it.</translation>
    </message>
    <message>
        <source>Como HTML...</source>
        <translation>As HTML...</translation>
    </message>
    <message>
        <source>Como RTF...</source>
        <translation>As RTF...</translation>
    </message>
    <message>
        <source>E-mail como anexo...</source>
        <translation>E-mail as attachment...</translation>
    </message>
    <message>
        <source>E-mail como HTML...</source>
        <translation>E-mail as HTML...</translation>
    </message>
    <message>
        <source>E-mail como texto...</source>
        <translation>E-mail as text...</translation>
    </message>
    <message>
        <source>Enviar como anexo...</source>
        <translation>Send as attachment...</translation>
    </message>
    <message>
        <source>Em desenvolvimento!</source>
        <translation>Under development!</translation>
    </message>
    <message>
        <source>Documento HTML (*.htm,*.html)|*.htm;*.html</source>
        <translation>HTML document (*.htm,*.html)|*.htm;*.html</translation>
    </message>
    <message>
        <source>Documento RTF (*.rtf)|*.rtf</source>
        <translation>RTF document (*.rtf)|*.rtf</translation>
    </message>
</context>
<context>
    <name>vorn::TVcsTool</name>
    <message>
        <source>Trocar de branch</source>
        <translation>Switch branch</translation>
    </message>
    <message>
        <source>Preparados</source>
        <translation>Staged</translation>
    </message>
    <message>
        <source>Alterados</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Não rastreados</source>
        <translation>Untracked</translation>
    </message>
    <message>
        <source>Em conflito</source>
        <translation>Conflicted</translation>
    </message>
    <message>
        <source>Preparar</source>
        <translation>Stage</translation>
    </message>
    <message>
        <source>Remover da preparação</source>
        <translation>Unstage</translation>
    </message>
    <message>
        <source>Descartar...</source>
        <translation>Discard...</translation>
    </message>
    <message>
        <source>Comparar</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Atualizar</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Mensagem do commit</source>
        <translation>Commit message</translation>
    </message>
    <message>
        <source>Fazer commit</source>
        <translation>Commit</translation>
    </message>
    <message>
        <source>Buscar</source>
        <translation>Fetch</translation>
    </message>
    <message>
        <source>Puxar</source>
        <translation>Pull</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Push</translation>
    </message>
    <message>
        <source>git fetch: traz os commits do repositório remoto</source>
        <translation>git fetch: brings the commits of the remote repository</translation>
    </message>
    <message>
        <source>git pull: traz e integra os commits do repositório remoto</source>
        <translation>git pull: brings and integrates the commits of the remote repository</translation>
    </message>
    <message>
        <source>git push: envia os commits ao repositório remoto</source>
        <translation>git push: sends the commits to the remote repository</translation>
    </message>
    <message>
        <source>Parar</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Saída do git</source>
        <translation>git output</translation>
    </message>
    <message>
        <source>Alterações</source>
        <translation>Changes</translation>
    </message>
    <message>
        <source>&amp;Git</source>
        <translation>&amp;Git</translation>
    </message>
    <message>
        <source>Próxima alteração</source>
        <translation>Next change</translation>
    </message>
    <message>
        <source>Alteração anterior</source>
        <translation>Previous change</translation>
    </message>
    <message>
        <source>Mostrar o bloco alterado</source>
        <translation>Show the changed block</translation>
    </message>
    <message>
        <source>Autor da linha na barra de status</source>
        <translation>Line author in the status bar</translation>
    </message>
    <message>
        <source>Anotar arquivo</source>
        <translation>Annotate file</translation>
    </message>
    <message>
        <source>Histórico do arquivo</source>
        <translation>File history</translation>
    </message>
    <message>
        <source>Usar a nossa</source>
        <translation>Use ours</translation>
    </message>
    <message>
        <source>Usar a deles</source>
        <translation>Use theirs</translation>
    </message>
    <message>
        <source>Usar as duas</source>
        <translation>Use both</translation>
    </message>
    <message>
        <source>Marcar como resolvido</source>
        <translation>Mark as resolved</translation>
    </message>
    <message>
        <source>Trocar de branch...</source>
        <translation>Switch branch...</translation>
    </message>
    <message>
        <source>Linhas acrescentadas (%1)</source>
        <translation>Added lines (%1)</translation>
    </message>
    <message>
        <source>Antes (%1 linha(s) no último commit):</source>
        <translation>Before (%1 line(s) in the last commit):</translation>
    </message>
    <message>
        <source>Reverter bloco</source>
        <translation>Revert block</translation>
    </message>
    <message>
        <source>Preparar bloco</source>
        <translation>Stage block</translation>
    </message>
    <message>
        <source>O bloco não pôde ser preparado:
%1</source>
        <translation>The block could not be staged:
%1</translation>
    </message>
    <message>
        <source>Git</source>
        <translation>Git</translation>
    </message>
    <message>
        <source>Fora de uma árvore de trabalho do git.</source>
        <translation>Outside a git work tree.</translation>
    </message>
    <message>
        <source>HEAD destacado em %1</source>
        <translation>HEAD detached at %1</translation>
    </message>
    <message>
        <source>(sem branch)</source>
        <translation>(no branch)</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Não foi possível trocar para o branch &quot;%1&quot;. O git diz:

%2</source>
        <translation>Could not switch to the branch &quot;%1&quot;. git says:

%2</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>%1 arquivos</source>
        <translation>%1 files</translation>
    </message>
    <message>
        <source>Descartar as alterações de %1? O texto descartado fica guardado na pasta de cópias de segurança (__history) ao lado do arquivo.</source>
        <translation>Discard the changes of %1? The discarded text is kept in the backup folder (__history) beside the file.</translation>
    </message>
    <message>
        <source>Descartar</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Escreva a mensagem do commit.</source>
        <translation>Write the commit message.</translation>
    </message>
    <message>
        <source>git commit</source>
        <translation>git commit</translation>
    </message>
    <message>
        <source>Executando...</source>
        <translation>Running...</translation>
    </message>
    <message>
        <source>O commit foi recusado:
%1</source>
        <translation>The commit was refused:
%1</translation>
    </message>
    <message>
        <source>Falhou:
%1</source>
        <translation>Failed:
%1</translation>
    </message>
    <message>
        <source>Concluído.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>(não registrado)</source>
        <translation>(not committed)</translation>
    </message>
    <message>
        <source>Histórico do arquivo: %1</source>
        <translation>File history: %1</translation>
    </message>
    <message>
        <source>Commit</source>
        <translation>Commit</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Autor</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Resumo</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Escolha uma versão (comparada com a anterior) ou duas (comparadas entre si).</source>
        <translation>Choose one version (compared with the one before) or two (compared with each other).</translation>
    </message>
    <message>
        <source>Comparar com o arquivo atual</source>
        <translation>Compare with the current file</translation>
    </message>
    <message>
        <source>O cursor não está num conflito (entre &lt;&lt;&lt;&lt;&lt;&lt;&lt; e &gt;&gt;&gt;&gt;&gt;&gt;&gt;).</source>
        <translation>The caret is not in a conflict (between &lt;&lt;&lt;&lt;&lt;&lt;&lt; and &gt;&gt;&gt;&gt;&gt;&gt;&gt;).</translation>
    </message>
    <message>
        <source>Conflitos</source>
        <translation>Conflicts</translation>
    </message>
    <message>
        <source>Ainda há conflitos no arquivo.</source>
        <translation>The file still has conflicts.</translation>
    </message>
    <message>
        <source>Salve o arquivo antes de marcá-lo como resolvido.</source>
        <translation>Save the file before marking it as resolved.</translation>
    </message>
    <message>
        <source>Corrigir o último</source>
        <translation>Amend the last</translation>
    </message>
    <message>
        <source>Substitui o último commit (git commit --amend)</source>
        <translation>Replaces the last commit (git commit --amend)</translation>
    </message>
    <message>
        <source>Assinar</source>
        <translation>Sign off</translation>
    </message>
    <message>
        <source>Acrescenta a linha Signed-off-by com o seu nome à mensagem</source>
        <translation>Adds the Signed-off-by line with your name to the message</translation>
    </message>
</context>
<context>
    <name>vorn::TVersionFetch</name>
    <message>
        <source>O endereço de atualização deve ser https.</source>
        <translation>The update address must be https.</translation>
    </message>
    <message>
        <source>A resposta do servidor é grande demais.</source>
        <translation>The server&apos;s answer is too large.</translation>
    </message>
    <message>
        <source>O servidor respondeu %1.</source>
        <translation>The server answered %1.</translation>
    </message>
    <message>
        <source>A resposta do servidor chegou incompleta.</source>
        <translation>The server&apos;s answer arrived incomplete.</translation>
    </message>
</context>
<context>
    <name>vorn::TVornTabSheet</name>
    <message>
        <source>Sem título </source>
        <translation>Untitled </translation>
    </message>
    <message>
        <source>O arquivo solicitado </source>
        <translation>The requested file </translation>
    </message>
    <message>
        <source> não foi encontrado no sistema!</source>
        <translation> was not found on the system!</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi removido do disco. O texto continua aberto aqui; salve para gravá-lo de novo.</source>
        <translation>The file &quot;%1&quot; was removed from the disk. The text stays open here; save to write it again.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado no disco por outro programa, e este texto tem alterações não salvas.</source>
        <translation>The file &quot;%1&quot; was changed on disk by another program, and this text has unsaved changes.</translation>
    </message>
    <message>
        <source>Recarregar</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Manter minha versão</source>
        <translation>Keep my version</translation>
    </message>
    <message>
        <source>Arquivo não pode ser salvo: interface não reconhecida!</source>
        <translation>The file cannot be saved: interface not recognised!</translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado no disco por outro programa depois que foi aberto aqui. Deseja gravar por cima das alterações feitas fora da Vorn Studio?</source>
        <translation>The file &quot;%1&quot; was changed on disk by another program after it was opened here. Write over the changes made outside Vorn Studio?</translation>
    </message>
    <message>
        <source>Salvar?</source>
        <translation>Save?</translation>
    </message>
    <message>
        <source>Esta listagem não pode ser gravada sobre o arquivo que ela exibe: </source>
        <translation>This listing cannot be written over the file it shows: </translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado. Deseja salvar as alterações efetuadas neste arquivo?</source>
        <translation>The file &quot;%1&quot; was changed. Do you want to save the changes made to this file?</translation>
    </message>
    <message>
        <source>Erro salvando dados!</source>
        <translation>Error saving data!</translation>
    </message>
</context>
<context>
    <name>vorn::TWebPalette</name>
    <message>
        <source>Componentes Web</source>
        <translation>Web Components</translation>
    </message>
    <message>
        <source>Validadores</source>
        <translation>Validators</translation>
    </message>
    <message>
        <source>Audio e vídeo</source>
        <translation>Audio and video</translation>
    </message>
    <message>
        <source>Componentes Adicionais</source>
        <translation>Additional Components</translation>
    </message>
</context>
<context>
    <name>vorn::TWizardFolders</name>
    <message>
        <source>Diretórios</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>&amp;Listagem de diretórios </source>
        <translation>Folder &amp;list </translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Ícone de alerta indica diretórios inválidos</source>
        <translation>A warning icon marks invalid folders</translation>
    </message>
    <message>
        <source>Procurar pasta</source>
        <translation>Browse for a folder</translation>
    </message>
    <message>
        <source>&amp;Substituir</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Deletar</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Deletar &amp;Pastas Inválidas</source>
        <translation>Delete Invalid &amp;Folders</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Selecione a pasta que deseja adicionar</source>
        <translation>Select the folder you want to add</translation>
    </message>
</context>
<context>
    <name>vorn::cli</name>
    <message>
        <source>O número de compilações simultâneas deve ser um inteiro a partir de 1: </source>
        <translation>The number of simultaneous compiles must be an integer from 1: </translation>
    </message>
    <message>
        <source>Arquivo não encontrado: </source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>Compilação cancelada (sinal </source>
        <translation>Build cancelled (signal </translation>
    </message>
    <message>
        <source>Não foi possível ler </source>
        <translation>Could not read </translation>
    </message>
    <message>
        <source>Não foi possível abrir o projeto </source>
        <translation>Could not open the project </translation>
    </message>
    <message>
        <source>Não foi possível abrir a tabela </source>
        <translation>Could not open the table </translation>
    </message>
    <message>
        <source>Aviso: o cabeçalho de </source>
        <translation>Warning: the header of </translation>
    </message>
    <message>
        <source> indica </source>
        <translation> says </translation>
    </message>
    <message>
        <source> registros; o arquivo tem </source>
        <translation> records; the file has </translation>
    </message>
    <message>
        <source> (incompleto)
</source>
        <translation> (incomplete)
</translation>
    </message>
    <message>
        <source>é uma pasta</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>não é um arquivo comum (dispositivo, FIFO ou socket)</source>
        <translation>is not a regular file (device, FIFO or socket)</translation>
    </message>
    <message>
        <source>A comparação falhou: arquivos grandes demais
</source>
        <translation>The comparison failed: files too large
</translation>
    </message>
    <message>
        <source>--sel L1:C1-L2:C2 (a partir de 1)
</source>
        <translation>--sel L1:C1-L2:C2 (from 1)
</translation>
    </message>
    <message>
        <source>O documento iria substituir o próprio arquivo </source>
        <translation>The document would replace its own file </translation>
    </message>
    <message>
        <source>; escolha outro com -o
</source>
        <translation>; choose another with -o
</translation>
    </message>
    <message>
        <source>Não foi possível ler as configurações </source>
        <translation>Could not read the settings </translation>
    </message>
    <message>
        <source>Diretório não encontrado: </source>
        <translation>Folder not found: </translation>
    </message>
    <message>
        <source>%1 string(s) encontradas em %2 linha(s), %3 arquivo(s)
</source>
        <translation>%1 string(s) found in %2 line(s), %3 file(s)
</translation>
    </message>
    <message>
        <source>Catálogo não encontrado: </source>
        <translation>Catalog not found: </translation>
    </message>
    <message>
        <source>Nenhuma referência do Harbour foi encontrada (harbour no PATH com doc/en ao lado).
</source>
        <translation>No Harbour reference was found (harbour on PATH with doc/en beside it).
</translation>
    </message>
    <message>
        <source>Não encontrado na referência: </source>
        <translation>Not found in the reference: </translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Resumo</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Sintaxe</source>
        <translation>Syntax</translation>
    </message>
    <message>
        <source>Argumentos</source>
        <translation>Arguments</translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation>Returns</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Exemplos</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Veja também</source>
        <translation>See also</translation>
    </message>
    <message>
        <source>Erro ao abrir </source>
        <translation>Error opening </translation>
    </message>
    <message>
        <source>a entrada</source>
        <translation>the input</translation>
    </message>
    <message>
        <source>Componente não encontrado: </source>
        <translation>Component not found: </translation>
    </message>
    <message>
        <source>Erro ao gravar </source>
        <translation>Error writing </translation>
    </message>
    <message>
        <source>Definição não encontrada: </source>
        <translation>Definition not found: </translation>
    </message>
    <message>
        <source>O arquivo não faz parte do projeto: </source>
        <translation>The file is not part of the project: </translation>
    </message>
    <message>
        <source>Opção não aceita: </source>
        <translation>Option not accepted: </translation>
    </message>
    <message>
        <source>O projeto não tem o preset </source>
        <translation>The project has no preset </translation>
    </message>
    <message>
        <source>Função não encontrada: </source>
        <translation>Function not found: </translation>
    </message>
    <message>
        <source>Não foi possível gravar </source>
        <translation>Could not write </translation>
    </message>
    <message>
        <source>Data e hora inválidas: </source>
        <translation>Invalid date and time: </translation>
    </message>
    <message>
        <source>Template não encontrado: </source>
        <translation>Template not found: </translation>
    </message>
    <message>
        <source>O template </source>
        <translation>The template </translation>
    </message>
    <message>
        <source> não tem o parâmetro </source>
        <translation> has no parameter </translation>
    </message>
    <message>
        <source> não tem código.
</source>
        <translation> has no code.
</translation>
    </message>
    <message>
        <source>A biblioteca de templates </source>
        <translation>The template library </translation>
    </message>
    <message>
        <source> não é um arquivo de texto
</source>
        <translation> is not a text file
</translation>
    </message>
    <message>
        <source>A pasta de dados não existe: </source>
        <translation>The data folder does not exist: </translation>
    </message>
    <message>
        <source>uso: </source>
        <translation>usage: </translation>
    </message>
    <message>
        <source>Aviso: a pasta include do compilador Harbour não foi encontrada; as regras padrão (std.ch) ficam de fora
</source>
        <translation>Warning: the Harbour compiler&apos;s include folder was not found; the standard rules (std.ch) are left out
</translation>
    </message>
    <message>
        <source>aviso</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>erro</source>
        <translation>error</translation>
    </message>
    <message>
        <source>Vários arquivos: use --check, --diff ou -i
</source>
        <translation>Several files: use --check, --diff or -i
</translation>
    </message>
    <message>
        <source>Aviso: a pasta include do compilador Harbour não foi encontrada; os comandos ficam com os brancos como estão
</source>
        <translation>Warning: the Harbour compiler&apos;s include folder was not found; commands keep their blanks as they are
</translation>
    </message>
    <message>
        <source>%1 arquivos C deixados como estão (%2)
</source>
        <translation>%1 C files left as they are (%2)
</translation>
    </message>
    <message>
        <source>Nada foi gravado em </source>
        <translation>Nothing was written to </translation>
    </message>
    <message>
        <source>Índice não encontrado: </source>
        <translation>Index not found: </translation>
    </message>
    <message>
        <source>Filtro inválido: </source>
        <translation>Invalid filter: </translation>
    </message>
    <message>
        <source>Filtro inválido: a expressão não é lógica</source>
        <translation>Invalid filter: the expression is not logical</translation>
    </message>
    <message>
        <source>a expressão não é lógica</source>
        <translation>the expression is not logical</translation>
    </message>
    <message>
        <source>A cópia de segurança </source>
        <translation>The backup </translation>
    </message>
    <message>
        <source> já existe; indique outra com --backup
</source>
        <translation> already exists; name another with --backup
</translation>
    </message>
    <message>
        <source>O pack de </source>
        <translation>The pack of </translation>
    </message>
    <message>
        <source> não foi feito: </source>
        <translation> was not done: </translation>
    </message>
    <message>
        <source>Apagar todos os %1 registros de %2? A tabela como está fica em %3.</source>
        <translation>Erase all %1 records of %2? The table as it is stays in %3.</translation>
    </message>
    <message>
        <source>Nada foi apagado.
</source>
        <translation>Nothing was erased.
</translation>
    </message>
    <message>
        <source>O zap de </source>
        <translation>The zap of </translation>
    </message>
    <message>
        <source>Importação interrompida em </source>
        <translation>Import stopped in </translation>
    </message>
    <message>
        <source> depois de %1 registros: </source>
        <translation> after %1 records: </translation>
    </message>
    <message>
        <source> já existe; apague-a ou indique outra com --backup
</source>
        <translation> already exists; delete it or name another one with --backup
</translation>
    </message>
    <message>
        <source>A estrutura de </source>
        <translation>The structure of </translation>
    </message>
    <message>
        <source> não foi mudada: </source>
        <translation> was not changed: </translation>
    </message>
</context>
</TS>
