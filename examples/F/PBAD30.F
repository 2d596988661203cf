Number of Fragment	Beginning	End
1	2308	2847
2	2847	3074
 
 
File	PBAD30.SEQ
 
Enzyme	Site	Min. Size	Max. Size
DraI	TTTAAA	1700	2000
AvaI	CYCGRG	1700	2000
SspI	AATATT	1100	1400
