FUNC F
 IF x
  y := (1 + 
ENDI
 LOCAL z
#ifdef A
#else
#endif
