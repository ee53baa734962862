? 1, "a" $ "b", .T. .OR. .F.
PROC P
QUIT
