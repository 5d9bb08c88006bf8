"""Drafts Athens' stages from hand-made board shapes and obstacle motifs (scripts/stage_drafts.py). A stage keeps the
moves and stars that it has: scripts/tune_stages.py sets those from the bot's plays.

    python3 scripts/draft_athens_stages.py
"""
from stage_drafts import Drafter, SHAPES, H, rows, cols, tri, diamond, solid_diamond, diag, checker, frame, box, ring, pts

# The city's own shapes: the theatre's seats climbing away from the stage, the key pattern of a border, the rock
# with its temple on top.
SHAPES['theatre'] = ([0, 1, 2, 3, 4, 3, 2, 1, 0], [H] * 9)
SHAPES['meander'] = ([0, 2, 0, 2, 0, 2, 0, 2, 0], [H, 7, H, 7, H, 7, H, 7, H])
SHAPES['acropolis'] = ([4, 2, 1, 1, 1, 1, 1, 2, 4], [8, H, H, H, H, H, H, H, 8])

S = Drafter('athens').stage
CRAYONS = {'CRAYON': 0}
S(481, 'syntagma', 'Constitution square: the fountain, the orange trees and the parliament at the top of the steps.',
  layers=[('B1', rows(6, cols=range(1, 8)) | rows(8, cols=(0, 2, 4, 6, 8)))])
S(482, 'parthenon', 'The temple of the maiden on the rock: its columns of white marble under the broken pediment.', shape='portico',
  layers=[('W1', tri(1, 3)), ('W2', rows(7, cols=(0, 1, 3, 5, 7, 8)))])
S(483, 'caryatids', 'The porch of the maidens: six of them carry the roof on their heads, and never put it down.', shape='portico',
  layers=[('C1', rows(6, cols=(0, 1, 3, 5, 7, 8))), ('W1', rows(9, cols=range(0, 9, 2)))])
S(484, 'metro', 'The underground: old jars and walls dug up in its stations, and the pieces go down the tunnel.', warp=4,
  layers=[('f', pts((3, 1), (3, 4), (3, 7))), ('B1', rows(8, cols=range(0, 9)))])
S(485, 'plaka', 'The old quarter under the rock: steps for streets, white walls and blue doors.', shape='meander',
  layers=[('K1', rows(5, cols=range(0, 9))), ('K2', pts((8, 0), (8, 4), (8, 8)))])
S(486, 'lycabettus', 'The high hill over the city: the white chapel on its top, the stones painted red and blue on the way up.',
  shape='spire', layers=[('Wr3', pts((6, 2))), ('Wb3', pts((6, 6))), ('W1', cols(4, rs=range(4, 8))), ('B1', rows(9, cols=range(1, 8)))])
S(487, 'agora', 'The old market square: the colonnade rebuilt, the stalls of the philosophers long gone.',
  layers=[('W2', cols(1, 4, 7, rs=range(4, 8))), ('B1', rows(9, cols=range(0, 9)))])
S(488, 'souvlaki', 'Meat on skewers from the grill, wrapped in bread with tomato and a spoon of yoghurt.', shape='bowl',
  layers=[('K1', rows(5, 7, cols=range(1, 8))), ('K2', rows(6, cols=range(2, 7, 2)))])
S(489, 'temple_of_hephaestus', 'The smiths\' temple over the market, whole after every war: its boxes painted any colour at all.',
  shape='pyramid', layers=[('COLOR_WOODBOX_RANDOM_1', rows(6, cols=range(1, 8))), ('W2', rows(8, cols=(0, 2, 6, 8)))])
S(490, 'evzones', 'The guards before the parliament: a slow march, a high step, and the tassels on their shoes.', dolls=True,
  layers=[('DOLL_A', pts((1, 2), (1, 6))), ('W1', rows(5, cols=(0, 1, 2, 6, 7, 8))), ('C1', rows(7, cols=range(3, 6)))])
S(491, 'koulouri', 'Rings of bread in sesame from the cart on the corner: breakfast on the way to work.',
  layers=[('K1', ring(6, 4, 2)), ('K2', pts((6, 4)))])
S(492, 'olive_grove', 'The old olive trees on the hills, the fruit green and black, pressed into oil in the autumn.', shape='theatre',
  layers=[('Jg2', pts((6, 2), (6, 6))), ('Jb2', pts((7, 4))), ('Jg1', rows(8, cols=(0, 8))), ('B1', rows(9, cols=range(1, 8)))])
S(493, 'odeon', 'The stone theatre under the rock, its seats in a half circle: a concert under the stars.', shape='theatre',
  layers=[('B2', rows(6, cols=range(2, 7))), ('B1', rows(8, cols=range(0, 9)))])
S(494, 'kerameikos', 'The potters\' quarter and its old graves: jars in pieces, stones leaning in the grass.',
  layers=[('W2', checker(4, 7, 0, range(1, 8))), ('C1', pts((9, 0), (9, 8)))])
S(495, 'piraeus', 'The harbour: ferries leave for the islands, their wakes rising white behind them.', gravity='up', shape='bowl',
  layers=[('W2', rows(6, cols=range(3, 6))), ('B1', rows(4, 8, cols=range(1, 8)))])
S(496, 'monastiraki', 'The flea market by the old mosque: copper pots, records, icons, a stall for every colour.',
  layers=[('Wr1', box(4, 5, 0, 1)), ('Wg1', box(4, 5, 7, 8)), ('Wy1', box(8, 8, 0, 1)), ('Wb1', box(8, 8, 7, 8)), ('B1', rows(7, cols=range(3, 6)))])
S(497, 'loukoumades', 'Honey puffs: little balls of dough fried golden, in honey and cinnamon, each plate another flavour.',
  layers=[('COLOR_JAMCOOKIE_RANDOM_1', rows(5, cols=range(1, 8, 2))), ('K2', rows(7, cols=range(2, 7, 2))), ('B1', rows(9, cols=range(0, 9)))])
S(498, 'hadrians_arch', 'The emperor\'s gate: on one side the old city, on the other the new one.', shape='gate',
  layers=[('W2', cols(0, 8, rs=range(3, 8))), ('C1', rows(8, cols=range(3, 6)))])
S(499, 'tower_of_the_winds', 'The marble clock of the eight winds: each face carved with its wind, the orange of the sunset on it.',
  colors=5, shape='spire', layers=[('Wo2', pts((5, 4))), ('Wo1', pts((7, 2), (7, 6))), ('W1', rows(8, cols=range(1, 8)))])
S(500, 'olympic_flame', 'The flame lit from the sun in a mirror, carried by runners from hand to hand.', dolls=True,
  layers=[('DOLL_C', pts((1, 2), (1, 6))), ('W2', box(4, 5, 0, 2) | box(4, 5, 6, 8)), ('B1', rows(7, cols=range(1, 8)))])
S(501, 'anafiotika', 'The island village under the rock: tiny white houses and cats asleep on every step.', shape='meander',
  layers=[('B1', rows(5, cols=range(0, 9))), ('W1', rows(8, cols=(0, 2, 4, 6, 8)))])
S(502, 'stadium', 'The stadium all of marble: a horseshoe of white seats round the running track.', shape='theatre',
  layers=[('W2', frame(5, 8, 1, 7) - rows(5, cols=range(3, 6))), ('B1', rows(9, cols=range(2, 7)))])
S(503, 'olympian_zeus', 'The temple of the king of the gods: fifteen columns left standing, one fallen in the grass.', shape='portico',
  layers=[('Wg3', pts((3, 3))), ('Wy3', pts((3, 5))), ('W2', rows(7, cols=(0, 8))), ('C1', rows(9, cols=(1, 7)))])
S(504, 'hymettus_honey', 'Thyme honey from the mountain: the hives on the slope, the jars of gold on the shelf.', shape='dome',
  layers=[('K3', pts((5, 4))), ('K2', pts((6, 3), (6, 5))), ('K1', rows(8, cols=range(0, 9)))])
S(505, 'sounion', 'The temple of the sea god on the cape: columns on the cliff, the sea on three sides.', shape='acropolis',
  layers=[('C2', pts((4, 2), (4, 6))), ('W2', rows(6, cols=range(1, 8))), ('B1', rows(8, cols=(1, 4, 7)))])
S(506, 'feta', 'Cheese white as the houses, in slabs, with olives and tomatoes and a drop of oil.',
  layers=[('K1', rows(6, cols=range(0, 9))), ('K2', pts((8, 2), (8, 6)))])
S(507, 'funicular', 'The railway inside the hill: in at the bottom, through the rock and out at the top.', warp=3,
  layers=[('C1', rows(6, cols=range(0, 9, 2))), ('W2', rows(8, cols=range(1, 8, 2)))])
S(508, 'byzantine_church', 'The little church among the shops: brick and stone, a red dome, the saints painted inside.', shape='dome',
  layers=[('B2', solid_diamond(6, 4, 1)), ('W1', ring(6, 4, 2) & checker(2, 9, 0))])
S(509, 'amphorae', 'Jars for wine and oil, painted black and red, standing in rows in the museum.',
  layers=[('COLOR_WOODBOX_RANDOM_2', pts((5, 2), (5, 6))), ('COLOR_WOODBOX_RANDOM_1', rows(7, cols=range(1, 8, 2))), ('C1', rows(9, cols=range(2, 7)))])
S(510, 'procession', 'The great procession up the sacred way: the new robe for the goddess carried to the rock.', dolls=True,
  layers=[('DOLL_B', pts((1, 1), (1, 7))), ('DOLL_A', pts((1, 4))), ('W1', rows(5, cols=range(0, 9))), ('K2', rows(7, cols=range(2, 7)))])
S(511, 'acropolis_rock', 'The rock itself: its walls, its gate, and the olive tree of the goddess on top.', shape='acropolis',
  layers=[('W1', rows(4, cols=range(2, 7))), ('B1', rows(8, cols=range(1, 8)))])
S(512, 'philopappos', 'The hill of the muses opposite: pine woods, paths of stone, the best view of the temple.',
  layers=[('W2', cols(0, 8, rs=range(4, 9))), ('B1', cols(4, rs=range(3, 8)))])
S(513, 'aegean_foam', 'Foam on the sea: every wave brings more, and the boats go out through it.',
  layers=[('BUBBLE_MAKER1', pts((6, 2), (6, 6))), ('B1', rows(3, cols=range(1, 8)) | pts((5, 2), (5, 6))), ('B2', pts((4, 4)))])
S(514, 'mosaics', 'Floors of little stones: dolphins, vines and birds, each stone its own colour.',
  layers=[('Jr1', pts((4, 1), (4, 7))), ('Jy1', pts((6, 3), (6, 5))), ('Jg1', pts((8, 1), (8, 7))), ('Jb1', pts((8, 4))), ('B1', rows(9, cols=(0, 2, 6, 8)))])
S(515, 'pomegranates', 'Pomegranates for luck: broken on the doorstep at new year, the red seeds everywhere.', shape='dome',
  layers=[('Jr3', pts((6, 4))), ('Jr2', pts((7, 3), (7, 5))), ('K1', rows(9, cols=range(0, 9, 2)))])
S(516, 'flower_market', 'The flower market on Sunday: basil in pots, jasmine and roses by the bucket.', shape='crescent',
  layers=[('f', pts((3, 0), (3, 8), (8, 4))), ('B1', rows(9, cols=range(0, 9)))])
S(517, 'owl_coins', 'The silver owls of the old city, struck three to a set: every one the same bird.',
  extra_goals=CRAYONS, layers=[('CRAYON_3_SAME', pts((9, 2), (9, 6))), ('W2', rows(6, cols=(0, 1, 7, 8))), ('B1', rows(4, cols=range(2, 7)))])
S(518, 'marathon', 'The long run from the plain to the city, forty-two kilometres, the same road as the first runner.', shape='meander',
  layers=[('W2', rows(4, cols=range(0, 9, 2))), ('B2', rows(7, cols=(0, 4, 8))), ('B1', rows(9, cols=(2, 6)))])
S(519, 'painted_pottery', 'Pots painted in the old way: orange figures on black, black figures on orange.', colors=5,
  layers=[('Wo2', pts((4, 4))), ('Wb1', pts((4, 2), (4, 6))), ('Wo1', rows(7, cols=(1, 4, 7))), ('B1', rows(9, cols=(0, 8)))])
S(520, 'thunderbolt', 'The king of the gods and his thunderbolt: carried down from the mountain in one piece.', dolls=True,
  layers=[('DOLL_A_X2Y2', pts((2, 3))), ('W1', rows(6, cols=range(0, 9)) - pts((6, 3), (6, 4))), ('B1', rows(8, cols=range(2, 7)))])
S(521, 'kites', 'Clean Monday: kites of every colour on the hills, and everything goes up with them.', gravity='up',
  layers=[('B1', rows(4, 7, cols=range(1, 8)))])
S(522, 'fountain', 'The fountain on the square: the water rings round its basin, children on the rim.',
  layers=[('B2', ring(5, 4, 1)), ('B1', ring(5, 4, 3) & checker(2, 8, 0))])
S(523, 'wild_thyme', 'Thyme and sage on the bare hills: their seeds blow over the stones in the wind.', shape='acropolis',
  layers=[('DANDELION', pts((5, 2), (5, 6))), ('W1', rows(7, cols=range(1, 8))), ('B1', rows(9, cols=(3, 5)))])
S(524, 'changing_guard', 'The changing of the guard: rifles, white kilts, and the crowd kept behind the rope.',
  layers=[('C2', pts((4, 2), (4, 6), (8, 2), (8, 6))), ('W2', frame(4, 8, 2, 6) - pts((4, 2), (4, 6), (8, 2), (8, 6)))])
S(525, 'aegean_colours', 'Every colour of the islands at once: the sea, the domes, the shutters, and the purple of the flowers.',
  colors=6, layers=[('Wp1', pts((6, 1), (6, 7))), ('W1', rows(8, cols=range(2, 7)))])
S(526, 'taverna', 'Supper at the taverna under the vine: small plates, bread and a jug of wine.', shape='bowl',
  layers=[('K1', rows(6, 8, cols=range(1, 8))), ('K2', rows(7, cols=range(2, 7)))])
S(527, 'tram', 'The tram to the sea: down the avenue, under the road and out along the beaches.', warp=5,
  layers=[('W1', rows(3, cols=range(0, 9, 2))), ('B2', rows(8, cols=(1, 4, 7))), ('B1', rows(9, cols=range(0, 9)))])
S(528, 'museum', 'The new museum at the foot of the rock: glass floors over the old streets, the maidens in a row.', shape='portico',
  layers=[('Wr3', pts((3, 1))), ('Wb3', pts((3, 7))), ('Wy2', pts((4, 4))), ('C1', rows(8, cols=(0, 1, 7, 8)))])
S(529, 'labyrinth', 'The old tale of the maze and the thread: turn and turn again, and the way out is the way in.', shape='meander',
  layers=[('W3', pts((5, 4))), ('W2', rows(5, cols=(0, 2, 6, 8))), ('W1', rows(8, cols=range(0, 9, 2)))])
S(530, 'shadow_theatre', 'The shadow theatre: the puppets of card behind the lit sheet, the children shouting at them.', dolls=True,
  shape='bowl', layers=[('DOLL_C', pts((2, 1), (2, 7))), ('W2', rows(5, cols=range(1, 8))), ('C1', rows(7, cols=(2, 4, 6)))])
S(531, 'orange_trees', 'Bitter oranges along every street: nobody eats them, everybody likes them.',
  layers=[('Jy1', pts((5, 1), (5, 7))), ('Jr1', pts((5, 4))), ('B1', rows(8, cols=range(0, 9)))])
S(532, 'cable_car', 'The car up the hill: into the dark at the foot and out at the chapel by the top.', warp=4,
  layers=[('C1', rows(3, cols=range(0, 9, 2))), ('W2', rows(8, cols=range(1, 8, 2)))])
S(533, 'bouzouki', 'The long-necked lute in the taverna at midnight: every string another note.',
  extra_goals=CRAYONS, layers=[('CRAYON_6_DIFF', pts((9, 4))), ('CRAYON_3_DIFF', pts((9, 1), (9, 7))), ('B2', pts((3, 3), (3, 5))), ('W1', rows(6, cols=(0, 8)))])
S(534, 'areopagus', 'The hill of the old court: a bare rock with its steps cut in, worn smooth by the visitors.', shape='steps',
  layers=[('W3', pts((6, 3), (6, 5))), ('W2', rows(7, cols=range(2, 7))), ('C1', rows(9, cols=range(1, 8, 3)))])
S(535, 'greek_key', 'The key pattern round every vase and every border: turn, turn, and turn again.', shape='meander',
  layers=[('COLOR_WOODBOX_RANDOM_3', pts((6, 4))), ('COLOR_WOODBOX_RANDOM_2', pts((6, 0), (6, 8))), ('Wb2', pts((8, 2), (8, 6))), ('B1', rows(9, cols=(0, 4, 8)))])
S(536, 'frappe', 'Coffee shaken with ice until it froths, sipped for an hour in the shade.',
  layers=[('K2', rows(6, cols=range(1, 8, 2))), ('K1', rows(8, cols=range(0, 9)))])
S(537, 'sirtaki', 'The dance in a line, arms on shoulders: slow at first, then faster and faster.', shape='theatre',
  layers=[('COLOR_JAMCOOKIE_RANDOM_1', rows(6, cols=(2, 4, 6))), ('B2', rows(7, cols=(1, 7))), ('K1', rows(9, cols=range(0, 9, 2)))])
S(538, 'sunset_at_sounion', 'Sunset at the cape: the sea foaming white round the rocks below the columns.',
  layers=[('BUBBLE_MAKER2', pts((6, 2), (6, 6))), ('B1', rows(3, cols=range(1, 8)) | pts((5, 2), (5, 6))), ('W2', pts((4, 4)))])
S(539, 'marbles', 'The carved marbles of the temple: horsemen and gods in a row, the hardest stone of the trip.', shape='acropolis',
  layers=[('W3', pts((3, 4))), ('W2', pts((4, 3), (4, 5))), ('Wb3', pts((6, 2), (6, 6))), ('C2', rows(8, cols=(1, 7))), ('W1', rows(8, cols=range(3, 6)))])
S(540, 'farewell_acropolis', 'Farewell under the rock: the temple lit gold at dusk, the last ferry\'s horn from the harbour.',
  dolls=True, layers=[('DOLL_A', pts((1, 2), (1, 6))), ('W1', rows(5, cols=range(1, 8))), ('B1', rows(7, cols=range(0, 9, 2)))])
