<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>EditorSearch</name>
    <message>
        <source>Texto não encontrado:&quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não localizado!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IWebView</name>
    <message>
        <source>O navegador embutido não pôde ser carregado: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IdeStart</name>
    <message>
        <source>Carregando os módulos do sistema</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interface principal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lendo Compiladores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lendo Configurações Salvas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restaurando arquivos já abertos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bom trabalho!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Procurar texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substituir texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substituir &amp;um</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Texto a procurar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Substituir por:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opções</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Diferenciar maiúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somente palavras &amp;inteiras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perguntar &amp;antes de substituir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Para &amp;frente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Para t&amp;rás</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Su&amp;bstituir todos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substituir...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substituir:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>por:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pular</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Todos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bloco $DOC$ sem $END$ (terminado na linha %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bloco $DOC$ sem $NAME$: ignorado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nome repetido &quot;%1&quot; (já definido em %2:%3): ignorado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>linha com mais de %1 caracteres: cortada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seção $%1$ com mais de %2 caracteres: cortada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: pasta da referência não encontrada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo com mais de %1 bytes: ignorado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o arquivo não pôde ser lido</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar como</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar arquivo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todos os arquivos (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Localize!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substituir Texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ubstituir!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurar &amp;Por:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opções de pesquisa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Diferenciar Maiusc/Minusc.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apenas palavras &amp;inteiras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurar a partir da posição atual do &amp;cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texto &amp;selecionado apenas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usar expressão &amp;Regular</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localizar Texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texto a&amp;baixo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texto aci&amp;ma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmar Substituição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja substibuir esta ocorrência de &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sim para &amp;Todos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo não é um fonte xBase que possa ser examinado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum símbolo sob o cursor (fora de textos e comentários).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>função %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>função STATIC %1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variável local %1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variável STATIC %1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>método ou membro %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>variável %1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(início do arquivo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; não é um identificador válido: use letras, dígitos e &quot;_&quot;, começando por letra ou &quot;_&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; é uma palavra reservada da linguagem.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O novo nome é igual ao atual.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Já existe %1 &quot;%2&quot; em %3, linha %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uma função</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>um método ou membro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uma variável STATIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>uma variável</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista de Valores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Índice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sintaxe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Argumentos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exemplos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veja também</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Referência do Harbour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tópicos lidos de %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pesquisa: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum tópico foi encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TBrowserTool</name>
    <message>
        <source>Página Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exibir página inicial</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDesignerTool</name>
    <message>
        <source>Páginas da Web (*.Sarp)|*.Sarp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Propriedades</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Componentes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pá&amp;gina da Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibir &amp;grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Inspetor de Propriedades</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visualizar Designer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordenar por &amp;Nomes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordenar por &amp;Categorias</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDiffTool</name>
    <message>
        <source>Comparar pastas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparar arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado. Deseja salvar as alterações efetuadas neste arquivo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparar arquivos...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparar pastas...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TDirectoryWatch</name>
    <message>
        <source>Pasta inválida: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TTableTool</name>
    <message>
        <source>&amp;DBU em Português</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir tabela</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabelas DBF (*.dbf)|*.dbf|Todos os arquivos (*.*)|*</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TVornPrinter</name>
    <message>
        <source>Página %1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWebDesign</name>
    <message>
        <source>Coluna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Banner</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolsMenu</name>
    <message>
        <source>Aplicativo &quot;%1&quot; não foi localizado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum gerenciador de arquivos pôde mostrar a pasta &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebModule</name>
    <message>
        <source>executando como root: o navegador embutido roda sem sandbox.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn</name>
    <message>
        <source>Executando: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro de E/S: a pasta &quot;%1&quot; não existe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro ao criar o arquivo temporário: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Há uma compilação em andamento. Aguarde o seu término.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro: Não há nenhum projeto selecionado atualmente!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mensagens demais: parte delas não é listada (os contadores de erros e advertências seguem completos).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível ler a pasta %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasta não encontrada: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Nenhuma diferença encontrada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processo cancelado pelo usuário</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falha na execução, retornou: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (falha na execução, retornou: %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to find application %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiando arquivo &quot;%1&quot; para &quot;%2&quot;...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Endereços ftp não são suportados: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro ao abrir o arquivo ZIP &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro ao gravar o arquivo ZIP &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrada ignorada, fora da pasta de destino: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrada ignorada, passaria por um link simbólico na pasta de destino: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programa terminou com o código</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pressione Enter para fechar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TBrowserFindBar</name>
    <message>
        <source>Localizar na página</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anterior (Shift+F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Próximo (F3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localizar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não encontrado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TBuildTool</name>
    <message>
        <source>Saída</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Executar em &amp;terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comando do terminal...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comando do terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal em que os programas rodam (em branco: o terminal padrão do sistema):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Compiladores...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;arâmetros...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ompilar para PPO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;cripts de Recompilação...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum Preset configurado para compilação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione um Preset para compilação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programa anterior ainda está em execução na página Saída. Deseja pará-lo e executar de novo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Este projeto não está vinculado à nenhum PRESET de compilação! É necessário atrelar este projeto à pelo menos 1 compilador para poder utilizar esta opção.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recompilando...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scripts para Recompilação do Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset %1 de %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Compilar Somente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;mpilar &amp;&amp; Executar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Com&amp;pilar tudo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Executar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xecutar sem Debug</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TChangePreferences</name>
    <message>
        <source>Preferências</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diretório padrão para novos projetos:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usada pelos templates (\%Z)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organização:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exibir processo de compilação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Minimizar janela ao executar o projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Criar &amp;cópia de segurança dos arquivos editados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Número &amp;máximo de cópias por arquivo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automático (o do sistema)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vale a partir da próxima vez que o programa for aberto.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Idioma:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Geral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somente fontes de largura fixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xibir margem esquerda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibir &amp;margem direita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibir &amp;número das linhas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contagem inicia com &amp;ZERO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Destacar parênteses correspondentes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fonte padrão do editor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taman&amp;ho:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usar recurso Smart&amp;Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usar recurso Smart&amp;Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usar recurso SmartE&amp;nd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tamanho da ta&amp;bulação:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bloco para indentação:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Movimentação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lembrar posição do cu&amp;rsor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lembrar posição dos marcad&amp;ores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover espaços no fim da &amp;linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Con&amp;verter TAB por espaços</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Iniciar pesquisa a partir da posição atual do cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forçar DOS (OEM) charset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Opções Diversas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ajuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Formato para Data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forma&amp;to para Hora:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Data &amp;&amp; Hora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor do texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor de fundo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Negrito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Itálico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sublinhado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palavra:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pala&amp;vras Reservadas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restaurar Padrão</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja realmente descartar estas informações e restaurar estas opções para o padrão original da VornStudio?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restaurar?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo de palavras reservadas: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar as preferências: %1</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TCodeDocument</name>
    <message>
        <source>As linhas longas deste arquivo foram quebradas para a exibição; gravar este texto mudaria o conteúdo, e nada foi gravado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O texto contém caracteres que a codificação do arquivo não comporta (%1); nada foi gravado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ocorreu um erro durante a gravação dos dados deste arquivo no disco.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A mensagem gerada foi:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro salvando dados!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TCollectionDialog</name>
    <message>
        <source>&amp;Membros da Lista:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Propriedades:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TColorPalette</name>
    <message>
        <source>Paleta de Cores</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TCompilerForm</name>
    <message>
        <source>Compilando...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compilador:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Destino:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erros:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advertências:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelando...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TCompilerOptions</name>
    <message>
        <source>Compiladores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script anexo: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;Sem Script em anexo!&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versão do Compilador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clique em Adicionar para registrar um novo<byte value="xd"/>
compilador que seja suportado por este script.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editar &amp;XML</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Editar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editar CompilerList</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>É necessário selecionar um item antes de utilizar a opção EDITAR para alterar o seu conteúdo. Se desejar incluir um novo, clique na opção &quot;Adicionar&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja excluir este item &quot;%1&quot; da listagem?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Você deve selecionar um item da lista para edição!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum dos arquivos relacionados com este script foram encontrados no disco para edição.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Os arquivos relacionados com este script foram abertos e estão disponíveis para edição assim que você fechar esta janela.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo com a lista de compiladores fora aberto e está disponível para edição assim que você fechar esta janela.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TCompilerPathOptions</name>
    <message>
        <source>Configurar Paths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editar a lista de pastas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versão do Compilador:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome desta configuração</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET PATH:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastas à SET PATH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET INCLUDE:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastas à SET INCLUDE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET LIB:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastas à SET LIB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SET OBJ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastas à SET OBJ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEFINES:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Constantes separadas por ;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versão detectada:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localização:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Checar sub-pastas automaticamente</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TDbfEditor</name>
    <message>
        <source>Campos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Índices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estrutura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Campo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comentários</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Primeiro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Próximo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Último</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ocultar excluídos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Página de código:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar registros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recompilar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível abrir a tabela %1:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>( Desconhecido )</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — registro %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do arquivo (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 registros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 exibidos (excluídos ocultos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (o cabeçalho indica %1; o arquivo está incompleto)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> — memos ilegíveis: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TDbfRecordModel</name>
    <message>
        <source>(registro ilegível)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TDebuggerTool</name>
    <message>
        <source>O programa não está em depuração.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Módulo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expressão</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adicionar inspeção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover inspeção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expressão a avaliar (Enter), com o programa parado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pilha de chamadas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variáveis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inspeção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depuração</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Passar por cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Entrar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sair da rotina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Executar até o c&amp;ursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;ausar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pa&amp;rar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;lternar ponto de parada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Con&amp;dição do ponto de parada...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Condição do ponto de parada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sempre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toda passagem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linha %1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parar quando (expressão):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Na passagem (5, &gt;5, &gt;=5, %5):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Os pontos de parada de %1 não chegaram ao programa: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programa não pôde ser depurado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Executando...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programa terminou (código %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro de execução: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parado num ponto de parada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pausado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(%1 não foi encontrado no projeto)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 não foi alterada: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(o programa não está parado)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estáticas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privadas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Públicas</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TDesignOverlay</name>
    <message>
        <source>Mover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redimensionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recor&amp;tar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;olar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Duplicar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Alinhar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pela &amp;esquerda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pela &amp;direita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pelo &amp;topo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pela &amp;base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centros na &amp;horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centros na &amp;vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesma &amp;largura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mesma &amp;altura</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TDesignSurface</name>
    <message>
        <source>A página não foi lida.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excluir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redimensionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alinhar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TDesktop</name>
    <message>
        <source>Liberar Edição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somente Leitura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estrutura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mensagens do compilador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registro do compilador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mensagens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abrir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir arquivo(s)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arquivo PRG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar como...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar tudo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar tudo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar tudo exceto atual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reler arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar e Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recortar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;letar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar tudo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esta listagem não pode ser editada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Alternar Painel da esquerda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternar Painel de &amp;mensagens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Próxima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos &amp;recentes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projetos r&amp;ecentes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>En&amp;viar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Editar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Inserir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Con&amp;verter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Marcadores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Definir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ir para</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ferramentas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Comentar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>En&amp;volver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xecutar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Depurar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Padrão</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Janelas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aj&amp;uda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estrutura do Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recolher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ocultar todos os Painéis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibir todos os Painéis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir muitos arquivos, pode consumir memória em excesso. Tem certeza que deseja abrir estes %1 arquivos ao mesmo tempo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir %1 arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Formulário</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Explorar arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibir todos os Paineis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;lternar Painel da direita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exi&amp;bir Régua</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xecutar arquivo selecionado...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione um arquivo primeiramente para poder executá-lo!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível executar: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum programa abre este arquivo: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Listar todas...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordenar por Pastas, por Grupos ou por Tipos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar caminho</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Sem título %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Janelas</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TDiffEditor</name>
    <message>
        <source>Comparar arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aproximadamente %1% concluído</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ar&amp;quivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir arquivo &amp;1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir arquivo &amp;2...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar arquivo 1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar arquivo 2...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualizar &amp;pastas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar &amp;relatório como...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edi&amp;tar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recor&amp;tar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;lar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locali&amp;zar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Localizar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localizar &amp;próximo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Substituir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Opções</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorar &amp;espaços</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorar &amp;maiúsculas e minúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostrar só as &amp;diferenças</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparar pastas pelo co&amp;nteúdo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dividir na &amp;horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;ores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor da linha &amp;adicionada...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor da linha &amp;modificada...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor da linha &amp;excluída...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fonte...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;ções</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Comparar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncelar a comparação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparar os arquivos &amp;modificados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Próxima diferença</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diferença &amp;anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar bloco para a &amp;direita</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar bloco para a &amp;esquerda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aju&amp;da</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Conteúdo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sobre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualizar Pastas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir arquivo 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir arquivo 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar arquivo 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar arquivo 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alterar orientação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparar!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar comparação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Próxima diferença</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diferença anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substituir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comparação cancelada.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorando maiúsculas e minúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorando espaços</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, Ignorando espaços</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  %1 linhas adicionadas, %2 linhas modificadas, %3 linhas deletadas.  %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Nenhuma diferença encontrada.  %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar bloco para &amp;baixo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar bloco para &amp;cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar relatório como...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir arquivo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (nenhum arquivo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir pasta %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualizar arquivos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TEditingTool</name>
    <message>
        <source>Configurações Gerais...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colar especial...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicar linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data e hora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome de rotina aleatório</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor no Formato HTML...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor no Formato RGB()...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo na posição atual...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabs para Espaços</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Espaços para Tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conjunto de caracteres DOS (OEM)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Definir início da seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Definir fim da seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para o início da seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para o final da seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar &amp;bloco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar &amp;faixa...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seleção de texto por colunas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar bloco de texto por Linhas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alternar modo de seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordenar texto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar seleção para...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preencher seleção...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OEM para Ansi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ansi para OEM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>para Maiúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>para Minúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Para Nome Próprio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Inverter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sintaxe: // </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sintaxe: /* */</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sintaxe: {}</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reindentar seleção...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aumentar indentação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diminuir indentação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Posição %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para o próximo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para o anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limpar todos os marcadores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir arquivos...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; tem mais de 10 MB. Deseja inseri-lo assim mesmo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inserir arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; parece binário (contém bytes nulos). Deseja inseri-lo assim mesmo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordenar texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ordem inversa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ignorar maiúsculas/minúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordenar como &amp;números</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar faixa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Da linha:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Da &amp;coluna:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Até a linha:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;té a coluna:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esta opção só pode ser executada em textos selecionados no modo COLUNA.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preencher seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remover espaços do fim das linhas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover espaços do início das linhas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preencher seleção com a qtde exata de bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No início das linhas:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No final das linhas:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Na seleção:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; está aberto com alterações não salvas, que serão perdidas ao recarregá-lo. Deseja gravar a seleção nele assim mesmo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copiar seleção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo &quot;%1&quot; salvo com sucesso!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para marcador...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TEditorPages</name>
    <message>
        <source>Não é possível exibir o conteúdo do arquivo .%1! Erro nas configurações da Vorn impedem sua correta exibição!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Um erro na leitura do arquivo torna impossível exibir corretamente a informações solicitadas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esta versão da Vorn Studio ainda não abre arquivos deste tipo: &quot;%1&quot; não foi aberto.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Alterado)]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (Leitura)]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TExplorerPage</name>
    <message>
        <source>Diretório atual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos encontrados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O diretório informado &quot;%1&quot; não é válido, pois não existe no computador!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TExternalToolsDialog</name>
    <message>
        <source>Configurar Ferramentas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nova</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Para &amp;cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Para &amp;baixo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Na página Saída</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Em um terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sem saída (em segundo plano)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Salvar os arquivos alterados antes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N&amp;ome no menu:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Programa:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Argumentos:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pas&amp;ta de trabalho:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ída:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macros nos argumentos e na pasta (cada argumento separado por espaços; use aspas para juntar palavras):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;Sem pasta de trabalho: a pasta do arquivo, ou a do projeto.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programa da ferramenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nova ferramenta</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TFindCommands</name>
    <message>
        <source>&amp;Localizar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Substituir Texto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&amp;ocalizar Próximo (abaixo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lo&amp;calizar anterior (acima)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Locali&amp;zar em arquivo(s)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;ubstituir Texto em Arquivos...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a aba foi fechada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aberto somente para leitura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o texto da aba mudou desde a visualização</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TFindFilesWindow</name>
    <message>
        <source>Localizar em Arquivo(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione a pasta onde deseja pesquisar os arquivos %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;rocurar por</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tipos de arquivos:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pesquisar &amp;em</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Diferenciar Maiúsculas/Minúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Coincidir palavra inteira</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xibir apenas os nomes dos arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sistema de arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pesquisar nas subpastas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todos os &amp;arquivos do projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;odos os arquivos abertos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resultado &amp;1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resultado &amp;%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Localize!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Concluído</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipos de arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>É obrigatório informar a string para pesquisa!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diretório não encontrado: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pesquisando arquivo: [%1]...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - %1 arquivo(s) não pesquisado(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2 string(s) encontradas em %3 linha(s), %4 arquivo(s) - tempo %5 seg(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canceled:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fontes PRG (*.prg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fontes C (*.c;*.cpp;*.cc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabeçalhos (*.ch;*.h;*.hpp;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos de recursos (*.rc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt, *.bat, *.mmk)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Páginas HTML (*.htm; *.html; *.Sarp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos XML (*.xml)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todos os arquivos (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurando por &quot;\color{clRed}%1\color{clBlack}&quot; em [\color{clBlue}%2\color{clBlack}][\color{clPurple}%3\color{clBlack}]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1\color{clRed}%2\color{clBlack} string(s) encontradas em \color{clRed}%3\color{clBlack} linha(s), \color{clRed}%4\color{clBlack} arquivo(s) - tempo \color{clRed}%5\color{clBlack} seg(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>\color{clPurple}Cancelado!:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TFindReplaceDialog</name>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TFoldersFrame</name>
    <message>
        <source>Nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tamanho</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modificado em</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Comparando as pastas... (Esc interrompe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  Comparação interrompida.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (pelo conteúdo)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (por data e tamanho)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TFormEditor</name>
    <message>
        <source>Clique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arquivo binário: aberto somente para leitura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permitir edição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo tem linhas com mais de %L1 caracteres (a mais longa tem %L2): elas foram quebradas para a exibição e o arquivo está somente para leitura, pois gravá-lo mudaria o conteúdo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo grande (%L1 MB): aberto sem as cores da sintaxe e sem a lista de símbolos.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mostrar as cores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo tem linhas com mais de %L1 caracteres: o realce de sintaxe delas para nesse ponto.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lin: %1 de %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Col: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sobrescreve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alterado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apenas Leitura</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Desfazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recor&amp;tar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copiar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;olar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Excluir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecionar &amp;tudo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TFormWebClient</name>
    <message>
        <source>Voltar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Avançar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recarregar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Página inicial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Página Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Página em branco</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::THelpManager</name>
    <message>
        <source>Gerenciador de Ajuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Conteúdo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Digite a palavra-chave que deseja localizar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Í&amp;ndice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Próximo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&amp;nício</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Imprimir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Catálogo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione um Catálogo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sobre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VornStudio - Gerenciador de Ajuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum catálogo de ajuda está selecionado neste momento. Impossível prosseguir!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo inválido selecionado para o manual!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum arquivo de ajuda selecionado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sem Filtro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No &amp;início</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Qualquer posição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Referência do Harbour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outros</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::THelpSearchDialog</name>
    <message>
        <source>Pesquisar nos Catálogos de Ajuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Digite a palavra que deseja localizar nos catálogos de ajuda instalados no sistema e clique em &apos;Pesquisar&apos; para prosseguir:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Clique sobre um dos tópicos encontrados abaixo e clique em &apos;Exibir&apos; para visualizar a ajuda.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tópico encontrado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Catálogo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum tópico foi encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exibir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Você deve especificar o termo que deseja pesquisar antes de prosseguir.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione um tópico para exibição antes de prosseguir!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::THelpTool</name>
    <message>
        <source>&amp;Pesquisar nos Catálogos de ajuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O catálogo de ajuda solicitado não foi encontrado ou não está instalado no sistema!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum arquivo de ajuda selecionado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lipper Help - Português... </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clipper Help - Inglês...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clippe&amp;r Help - Technical Reference...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fi&amp;veWin Help - Classes...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;iveWin Help - Functions...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;FiveWin Help - Comandos...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mi&amp;niGUI Help - Versão Experimental...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C++ - &amp;Guia de Referência</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TInspector</name>
    <message>
        <source>Propriedades</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eventos</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TMessagesPanel</name>
    <message>
        <source>show Warnings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erros:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advertências:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TNavigationTool</name>
    <message>
        <source>Nenhuma informação adicional encontrada para: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista de Funções</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lista de Funções e Procedimentos deste Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pesquisar no inicio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qu&amp;alquer posição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somente módulo atual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nome</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Módulo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ir!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhuma função ou procedimento encontrado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para linha e coluna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Linha:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Coluna:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valor inválido especificado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ir para Linha / Coluna</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&amp;r para Procedure/Function</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;esquisar Declaração sob o cursor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Atribuito inválido para pesquisa encontrado sob o cursor!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir p&amp;ara a posição anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ir para a posição pos&amp;terior</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TOutputPage</name>
    <message>
        <source>Parar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programa terminou com o código %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programa foi interrompido.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O programa não pôde ser executado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Em execução: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TOverviewStrip</name>
    <message>
        <source>Diferenças</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TPageDesigner</name>
    <message>
        <source>Fonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tamanho da fonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibir a grade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor da fonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor de fundo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estilo da fonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negrito</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Itálico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sublinhado</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TPageInspector</name>
    <message>
        <source>Alterar %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TPageViews</name>
    <message>
        <source>Código Fonte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Designer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As linhas de %1 foram escritas de novo pelo gerador, com recuos e quebras de linha próprios; o arquivo muda de forma nessas linhas quando for salvo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leiaute da página</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A página não foi lida.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TProjectOptionsDialog</name>
    <message>
        <source>Opções do Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scripts de compilação:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versões instaladas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Usar este script durante o processo de desenvolvimento</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Gerar o arquivo de cabeçalho do compilador (xCOMPILES.CH)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compilador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione um item no combo acima para alterar as propriedades</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compiladores Selecionados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localizar arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordenar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Habilitar módulos desativados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar Resultado da compilação como ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo gerado:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione a pasta onde deseja salvar os arquivos *.OBJ:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasta dos arquivos objeto:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objetos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastas de cabeçalhos (.ch):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cabeçalhos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastas de bibliotecas:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bibliotecas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pastas de objetos:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defines adicionais:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>separados por vírgula ou ponto e vírgula</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Endereço para testes (web):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opções Gerais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja realmente remover o arquivo &quot;%1&quot; do projeto?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover arquivo?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qual o nome do arquivo que desejas localizar?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível atualizar a posição do arquivo &quot;%1&quot; dentro do projeto atual.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  (desenvolvimento)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Selecione um item)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adicionar arquivo(s)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programa (sem extensão)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Executável (*.EXE)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biblioteca (*.a)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biblioteca Dinâmica (*.so)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biblioteca   (*.LIB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biblioteca Dinâmica (*.DLL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programa (sem extensão)| *|Biblioteca (*.a)| *.a|Biblioteca Dinâmica (*.so)| *.so|Executável (*.EXE)| *.exe|Biblioteca (*.LIB)| *.lib|Biblioteca Dinâmica(*.DLL)| *.dll</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TProjectPage</name>
    <message>
        <source>Estrutura do Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pesquisa rápida</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Data: &lt;/b&gt;(Arquivo não existe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Módulo: &lt;/b&gt;%1<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Pasta: &lt;/b&gt;%2<byte value="xd"/>
&lt;br&gt;%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Projeto: &lt;/b&gt;%1<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Pasta: &lt;/b&gt;%2<byte value="xd"/>
&lt;br&gt;&lt;b&gt;%3&lt;/b&gt;<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TProjectScriptRecompile</name>
    <message>
        <source>Scripts para Recompilação do Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recompila o projeto atual usando as versões selecionadas dos compiladores abaixo e executa os comandos específicos em etapas pre-determinadas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione os compiladores:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marcar Todos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverter Marcação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marcar por Compilador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Defines  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informe abaixo as #DEFINEs específicas para esta recompilação. Note que esta opção sobrepõe as diretrivas informadas nas propriedades do projeto e são válidas apenas para esta seção.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarefa Preparatória...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Tarefa Preparatória </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Especifique abaixo o programa ou arquivo de lote que será executado ANTES do processo de compilação iniciar-se. <byte value="xd"/>
<byte value="xd"/>
Geralmente este programa irá preparar uma pasta ou limpar os arquivos indesejados antes da compilação iniciar-se. <byte value="xd"/>
<byte value="xd"/>
Consulte &apos;Macros Disponíveis&apos; para maiores informações.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tarefa após Conclusão...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Tarefa após Conclusão  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informe abaixo o programa ou arquivo de lote que será executado APÓS o processo de compilação for concluido com êxito. <byte value="xd"/>
<byte value="xd"/>
Geralmente este programa irá copiar o arquivo gerado para uma pasta diferente antes da compilação iniciar-se novamente. <byte value="xd"/>
<byte value="xd"/>
Consulte &apos;Macros Disponíveis&apos; para obter maiores detalhes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macros Disponíveis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Executar!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marcar Compiladores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separe com vírgula os compiladores que deseja marcar como ativos:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro: nenhum compilador selecinado! Selecione ao menos um compilador para prosseguir com a tarefa.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja realmente recompilar seu projeto para os compiladores nas versões selecionadas e executar as tarefas especificadas?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recompilar?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro ao processar as tarefas específicas solicitadas!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processo de recompilação foi concluído com êxito! Deseja continuar recompilando usando outros parâmetros?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todos os arquivos (*);;Scripts (*.sh *.bat)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quando a VornStudio executar o aplicativo indicado para as tarefas antes e após o processo de compilação, ela irá processar a linha de comando informada e poderá substituir certos caracteres por outros valores pré-determinados em suas configurações.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veja uma tabela rudimentar dos possíveis valores:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($)   =&gt; Diretório onde seu projeto está gravado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(!)   =&gt; Diretório onde o arquivo final gerado será gravado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($h)  =&gt; Nome do compilador por extenso: CLIPPER/HARBOUR/XHARBOUR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($hV) =&gt; Nome do compilador abreviado, seguido da VERSAO do mesmo, ex: xHB_09971 ou HB_110</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($v)  =&gt; Numero da versao do seu compilador, ex: 09971</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($j)  =&gt; Nome do compilador abreviado, ex: HB, xHB, CLIPPER (!?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($*)  =&gt; Nome arquivo final gerado pelo processo de compilação com PATH + NOME + .EXT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($*1) =&gt; Nome arquivo final gerado pelo processo de compilação com PATH + NOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($*2) =&gt; Nome arquivo final gerado pelo processo de compilação com NOME + .EXT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($*3) =&gt; Nome arquivo final gerado pelo processo de compilação com NOME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>($*4) =&gt; Extensão do arquivo final gerado pelo processo de compilação</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tenha em mente que o aplicativo será sempre executado no mesmo diretorio onde seu projeto está gravado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se for necessário executar mais de um comando por vez, separe-os com um duas barras verticais || e se for necessário chamar algum arquivo de lote, chame-o com o comando CALL.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tecle ENTER para continuar.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TProjectTool</name>
    <message>
        <source>&amp;Projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir Projeto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir projeto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Salvar como...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Módulo Principal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;lternar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não há outro projeto recente para alternar!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Gerenciador de Projetos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renomear arquivo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renomear Arquivo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Propriedades...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adicionar arquivo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto do hbmk2...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remover arquivo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar novo projeto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Já existe um projeto carregado atualmente na memória com este mesmo nome de arquivo! Salve seu novo projeto com outro nome ou feche o projeto aberto para poder utilizar este nome.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Você precisa salvar o documento pelo menos uma vez para poder renomeá-lo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível determinar o arquivo original para renomear.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renomear arquivo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informe o novo nome para o arquivo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Efetuado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover arquivo do projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja realmente remover o arquivo %1 do projeto?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmar Remoção</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo não encontrado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja importar os arquivos listados no projeto<byte value="xd"/>
%1<byte value="xd"/>
e incluí-los no seu projeto atual?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja criar o projeto<byte value="xd"/>
%1<byte value="xd"/>
com os arquivos listados em<byte value="xd"/>
%2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Já está no projeto: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ignorado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projetos do Vorn Studio (*.Vorn)|*.Vorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto do MED...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto do MyMake...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto do xBuild...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto do xMate...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo LNK...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto do HbMake...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projeto do BrMake...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projetos do Vorn Studio (*.Vorn)| *.Vorn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do MED...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projetos do MED (*.mpj)| *.mpj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do MED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do MyMake...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos do MyMake (*.mmk)| *.mmk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do MyMake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do xBuild...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projetos do xBuild (*.xbp)| *.xbp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do xBuild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do xMate...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projetos do xMate (*.xhp)| *.xhp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do xMate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do hbmk2...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Projetos do hbmk2 (*.hbp;*.hbm;*.hbc)| *.hbp;*.hbm;*.hbc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar projeto do hbmk2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TPropertyGrid</name>
    <message>
        <source>Propriedade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TReplaceFilesWindow</name>
    <message>
        <source>Substituir Texto em Arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasta dos arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;rocurar por:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substituir p&amp;or:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tipos de arquivos:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pesquisar &amp;em:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Diferenciar Maiúsculas/Minúsculas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Coincidir palavra inteira</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sistema de arquivos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incluir s&amp;ubpastas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todos os &amp;arquivos do projeto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Todos os arquivos a&amp;bertos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo / posição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Depois</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substitu&amp;ir marcados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Des&amp;fazer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fec&amp;har</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restaura os arquivos gravados pela última substituição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Os critérios mudaram: visualize de novo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informe o texto a substituir.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasta não encontrada: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurando...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não será alterado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ocorrência(s)%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - aberto no editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linha %1, coluna %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%2 ocorrência(s) em %3 arquivo(s), de %4 arquivo(s) lido(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrompido: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 binário(s) ignorado(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 arquivo(s) não pode(m) ser alterado(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Desmarque o que não deve mudar e clique em &quot;Substituir marcados&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>o editor não está disponível</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não alterado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ocorrência(s) substituída(s) em %2 arquivo(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 aberto(s) no editor: alterado(s) lá, sem salvar (Ctrl+Z desfaz na aba).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 arquivo(s) não alterado(s), listado(s) acima.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mudou depois da substituição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não restaurado: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 arquivo(s) restaurado(s).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 não restaurado(s), listado(s) acima.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TRunParameters</name>
    <message>
        <source>Parâmetros para execução</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parâmetros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informe abaixo os parâmetros necessários para a correta execução deste projeto.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parâmetros para execução (opcional):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Executar este aplicativo neste diretório:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Padrão para todos os projetos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione a pasta onde deseja executar este aplicativo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TStructurePanel</name>
    <message>
        <source>Ordem da estrutura: alfabética ou do código</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Nenhuma informação disponível)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Objeto %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Linha: &lt;/b&gt;%2<byte value="xd"/>
&lt;br&gt;&lt;b&gt;Tipo: &lt;/b&gt;%3&lt;/b&gt;<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TSymbolsTool</name>
    <message>
        <source>R&amp;ecompilar TAGs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordem al&amp;fabética</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sem Ordem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sem Ordem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A-Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recompilando as TAGs do projeto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TTemplateEditor</name>
    <message>
        <source>Editar Template - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Nome do Template:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Código do Template:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variáveis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhuma variável encontrada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar texto como...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texto (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> salvo com sucesso!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texto (*.txt);;Todos os arquivos (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirma importar o conteúdo do arquivo %1 no template atual?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importar?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comentário/Obs. sobre este Template:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Geral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variável</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rótulo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valor default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Testar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Variável:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rót&amp;ulo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valor &amp;padrão:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tipo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parâmetros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Testar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirma a exclusão deste parâmetro da listagem?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excluir?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informe o nome do template.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A linha %1 do código começa com &quot;!&quot;: ao ler a biblioteca de novo, ela encerraria o template. Comece essa linha com outro caractere.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O parâmetro %1 não tem variável.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A variável %1 aparece mais de uma vez.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TTemplateLibraryDialog</name>
    <message>
        <source>Biblioteca de Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Templates instalados:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adicionar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Editar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Duplicar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja realmente excluir este Template da biblioteca?
Lembramos que esta alteração é permanente e que não pode ser desfeita - confirma?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remover &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deseja salvar as alterações feitas na biblioteca de templates antes de prosseguir?

Clique em:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
* Sim, para salvar as alterações feitas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
* Não, para discartar quaisquer modificações</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
* Cancelar, para retornar à tela anterior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar alterações?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TTemplateParamsForm</name>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TTemplatesTool</name>
    <message>
        <source>&amp;Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Nenhum template encontrado)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TTextEditorDialog</name>
    <message>
        <source>Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tecle ENTER para obter uma nova linha, Ctrl+Tab para alternar o foco.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Abrir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Salvar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abrir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivos de texto (*.txt);;Todos os arquivos (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo texto &quot;%1&quot; salvo com sucesso!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Texto salvo!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhuma Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Linhas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível ler o arquivo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TToolsMenu</name>
    <message>
        <source>Configurar impressão...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configurar impressão</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configurar página...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualizar impressão...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimir...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorn Studio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimir os números de &amp;linha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível imprimir o documento.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione no editor o texto a traduzir.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;onfigurar Ferramentas...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Traduzir Texto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traduzir Texto selecionado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Prompt de comando</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>terminal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibe o prompt de comando</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explorar esta pasta...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G&amp;oogle Pesquisar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pesquisar no Google</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;MSDN Pesquisar...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurar no MSDN o texto selecionado</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;xHDN On-line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look at xHDN documentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;BCC - Guia de Referência</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;hecar novas atualizações...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sobre a Vorn Studio...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sobre a Vorn Studio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Ambiente de desenvolvimento para a família xBase: Harbour, xHarbour e Clipper, com fontes em C.&lt;/p&gt;&lt;p&gt;Qt %2&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exibe informações sobre este aplicativo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não há conexão com a internet disponível neste momento!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não é possível verificar se há atualizações disponíveis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ocorreu um erro durante o processo e infelizmente não foi possível verificar se há atualizações disponíveis para o seu produto. Por favor, tente mais tarde executar novamente este procedimento e desde já pedimos desculpas pelo transtorno.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parabéns! Você já está utilizando a versão mais recente da Vorn Studio e portanto não há atualizações disponíveis.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorn Studio v%1 Release %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informações sobre a Vorn Studio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorn Studio versão %1 Release %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uma nova versão da Vorn Studio foi encotrada!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versão atualmente instalada: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Versão encontrada no site: %1 Release %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não há nenhuma nota ou informação adicional disponível.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visitar site do produto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clique aqui para fazer o download da última versão!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fechar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar as ferramentas: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programa da ferramenta &quot;%1&quot; não encontrado.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pasta de trabalho da ferramenta não encontrada: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum terminal encontrado para a ferramenta &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível iniciar: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não há documento aberto para ser enviado!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo atualmente aberto não suporta esta operação.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível determinar o arquivo original para enviar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportar para...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo exportado com sucesso! Deseja abri-lo no seu editor padrão para visualizar os resultados?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportação concluída!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhum programa abre este arquivo: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Você precisa salvar o documento pelo menos uma vez para poder renomeá-lo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Como HTML...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Como RTF...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail como anexo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail como HTML...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E-mail como texto...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enviar como anexo...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Em desenvolvimento!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documento HTML (*.htm,*.html)|*.htm;*.html</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Documento RTF (*.rtf)|*.rtf</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TVersionFetch</name>
    <message>
        <source>O endereço de atualização deve ser https.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A resposta do servidor é grande demais.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O servidor respondeu %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A resposta do servidor chegou incompleta.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TVornTabSheet</name>
    <message>
        <source>Sem título </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo solicitado </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> não foi encontrado no sistema!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi removido do disco. O texto continua aberto aqui; salve para gravá-lo de novo.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado no disco por outro programa, e este texto tem alterações não salvas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recarregar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manter minha versão</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo não pode ser salvo: interface não reconhecida!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado no disco por outro programa depois que foi aberto aqui. Deseja gravar por cima das alterações feitas fora da Vorn Studio?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Salvar?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Esta listagem não pode ser gravada sobre o arquivo que ela exibe: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo &quot;%1&quot; foi alterado. Deseja salvar as alterações efetuadas neste arquivo?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TWebPalette</name>
    <message>
        <source>Componentes Web</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validadores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio e vídeo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Componentes Adicionais</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::TWizardFolders</name>
    <message>
        <source>Diretórios</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Listagem de diretórios </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para cima</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mover para baixo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ícone de alerta indica diretórios inválidos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Procurar pasta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Substituir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Adicionar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Deletar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletar &amp;Pastas Inválidas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecione a pasta que deseja adicionar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>vorn::cli</name>
    <message>
        <source>O número de compilações simultâneas deve ser um inteiro a partir de 1: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arquivo não encontrado: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compilação cancelada (sinal </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível ler </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível abrir o projeto </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível abrir a tabela </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aviso: o cabeçalho de </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> indica </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> registros; o arquivo tem </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (incompleto)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>é uma pasta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>não é um arquivo comum (dispositivo, FIFO ou socket)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A comparação falhou: arquivos grandes demais
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--sel L1:C1-L2:C2 (a partir de 1)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O documento iria substituir o próprio arquivo </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; escolha outro com -o
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível ler as configurações </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diretório não encontrado: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 string(s) encontradas em %2 linha(s), %3 arquivo(s)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Catálogo não encontrado: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nenhuma referência do Harbour foi encontrada (harbour no PATH com doc/en ao lado).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não encontrado na referência: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resumo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sintaxe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Argumentos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exemplos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Veja também</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro ao abrir </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a entrada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Componente não encontrado: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erro ao gravar </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Definição não encontrada: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O arquivo não faz parte do projeto: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opção não aceita: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O projeto não tem o preset </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Função não encontrada: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Não foi possível gravar </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data e hora inválidas: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template não encontrado: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O template </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> não tem o parâmetro </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> não tem código.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A biblioteca de templates </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> não é um arquivo de texto
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A pasta de dados não existe: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
