<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">
<html><body>
<ul>
	<li> <object type="text/sitemap">
		<param name="Name" value="Vorn Studio">
		<param name="Local" value="inicio.htm">
		</object>
	<ul>
		<li> <object type="text/sitemap">
			<param name="Name" value="Teclas de atalho">
			<param name="Local" value="teclas.htm">
			</object>
		<li> <object type="text/sitemap">
			<param name="Name" value="Substituir em arquivos, PPO e ferramentas">
			<param name="Local" value="ferramentas.htm">
			</object>
		<li> <object type="text/sitemap">
			<param name="Name" value="Linha de comando: vorn">
			<param name="Local" value="vorn.htm">
			</object>
		<li> <object type="text/sitemap">
			<param name="Name" value="Compilar em várias máquinas (distcc)">
			<param name="Local" value="distcc.htm">
			</object>
		<li> <object type="text/sitemap">
			<param name="Name" value="Designer de páginas da Web">
			<param name="Local" value="designer.htm">
			</object>
		<li> <object type="text/sitemap">
			<param name="Name" value="Catálogos de ajuda">
			<param name="Local" value="catalogos.htm">
			</object>
	</ul>
</ul>
</body></html>
