"""Drafts Mexico City's stages from hand-made board shapes and obstacle motifs (scripts/stage_drafts.py). A stage keeps
the moves and stars that it has: scripts/tune_stages.py sets those from the bot's plays.

    python3 scripts/draft_mexico_city_stages.py
"""
from stage_drafts import Drafter, SHAPES, H, rows, cols, tri, diamond, solid_diamond, diag, checker, frame, box, ring, pts

# The city's own shapes: the stepped temple with its stair, the aqueduct's arches, the sombrero's brim and crown.
SHAPES['temple'] = ([5, 4, 3, 1, 0, 1, 3, 4, 5], [H] * 9)
SHAPES['aqueduct'] = ([0] * 9, [H, 6, H, 6, H, 6, H, 6, H])
SHAPES['sombrero'] = ([4, 4, 3, 1, 0, 1, 3, 4, 4], [H, H, H, H, H, H, H, H, H])

S = Drafter('mexico_city').stage
CRAYONS = {'CRAYON': 0}
S(421, 'zocalo', 'The great square: the flag in the middle, the cathedral on one side and the palace on the other.',
  layers=[('B1', rows(5, cols=range(1, 8)) | rows(7, cols=(0, 2, 4, 6, 8)))])
S(422, 'metropolitan_cathedral', 'The cathedral on the square: two bell towers, and the bells hung in their cages.', shape='twin',
  layers=[('C1', box(4, 5, 0, 1) | box(4, 5, 7, 8)), ('W1', rows(8, cols=range(2, 7)))])
S(423, 'bellas_artes', 'The palace of fine arts: white marble under a dome of orange and gold tiles.', shape='dome',
  layers=[('W1', tri(2, 3)), ('W2', rows(7, cols=range(1, 8)))])
S(424, 'angel_of_independence', 'The golden angel on her column over the avenue, the traffic going round her.', shape='spire',
  layers=[('W2', cols(4, rs=range(5, 10))), ('B1', ring(6, 4, 2) - cols(4))])
S(425, 'tacos_al_pastor', 'Tacos from the spit: pork, pineapple and coriander, a cookie of tortilla for every order.',
  layers=[('K1', rows(5, cols=range(1, 8))), ('K2', pts((7, 2), (7, 4), (7, 6)))])
S(426, 'xochimilco', 'The floating gardens: painted boats on the canals, in at one landing and out at the next.', warp=4,
  layers=[('f', pts((3, 1), (3, 4), (3, 7))), ('B1', rows(8, cols=range(0, 9)))])
S(427, 'chapultepec_castle', 'The castle on the grasshopper hill: its terraces, its tower and the guards caged at the gate.', shape='steps',
  layers=[('W2', rows(5, cols=range(1, 8))), ('C1', rows(8, cols=(1, 3, 5, 7)))])
S(428, 'blue_house', 'The painter\'s blue house: blue walls, a garden of pots in every colour.',
  layers=[('Wb1', cols(0, 8, rs=range(4, 8))), ('Wr1', pts((5, 3), (5, 5))), ('Wy1', pts((7, 4))), ('B1', rows(9, cols=range(2, 7)))])
S(429, 'garibaldi', 'The square of the mariachis: trumpets, violins and guitars, a song for whoever pays.', shape='bowl',
  layers=[('B2', pts((4, 2), (4, 6))), ('B1', rows(6, cols=range(1, 8))), ('C1', pts((8, 4)))])
S(430, 'templo_mayor', 'The great temple under the city: two shrines on its top, its stones dug up one by one.', shape='temple',
  layers=[('W3', pts((5, 4))), ('W2', tri(6, 3) - pts((6, 4))), ('W1', rows(9, cols=range(0, 9, 2)))])
S(431, 'churros', 'Churros with hot chocolate: the dough piped into the oil, the cups filled in rows.',
  layers=[('K1', cols(2, 6, rs=range(4, 9))), ('K2', pts((6, 4)))])
S(432, 'papel_picado', 'Paper flags cut in lace and strung across the street in every colour.',
  layers=[('Wr1', pts((3, 1), (3, 5))), ('Wg1', pts((3, 3), (3, 7))), ('Wy1', pts((5, 2), (5, 6))), ('Wb1', pts((5, 4))), ('B1', rows(8, cols=range(1, 8)))])
S(433, 'pyramid_of_the_sun', 'The pyramid of the sun in the old city of the gods: five terraces, the stone hard at the heart.', shape='temple',
  layers=[('W2', tri(5, 4) - tri(5, 2)), ('W3', tri(5, 2)), ('B1', rows(9, cols=(0, 8)))])
S(434, 'avenue_of_the_dead', 'The long avenue between the pyramids: temples along both sides, caged in scaffolding.',
  layers=[('C1', cols(0, 8, rs=range(3, 9))), ('W1', cols(4, rs=range(6, 10)))])
S(435, 'lucha_libre', 'The wrestlers in their masks: the ring, its ropes, and a fighter in each corner.',
  layers=[('C2', pts((4, 2), (4, 6), (8, 2), (8, 6))), ('W2', frame(4, 8, 2, 6) - pts((4, 2), (4, 6), (8, 2), (8, 6)))])
S(436, 'alebrijes', 'The painted creatures of papier-mache: dragons with wings, cats with horns, every stripe another colour.', colors=5,
  layers=[('Wr2', pts((4, 2))), ('Wb2', pts((4, 6))), ('Wy1', rows(6, cols=(1, 4, 7))), ('B1', rows(8, cols=range(0, 9)))])
S(437, 'trajineras', 'The flower boats of the canals: down one channel, under the bridge and out on the other side.', warp=5,
  layers=[('W1', rows(3, cols=range(0, 9, 2))), ('B2', rows(8, cols=(1, 4, 7))), ('B1', rows(9, cols=range(0, 9)))])
S(438, 'reforma', 'The great avenue of statues and glass towers, on Sunday given over to the bicycles.',
  layers=[('W2', cols(1, 7, rs=range(4, 9))), ('B1', cols(4, rs=range(3, 8)))])
S(439, 'torre_latinoamericana', 'The old skyscraper in the middle: it stood through every earthquake, floor on floor of boxes.', shape='spire',
  layers=[('W2', cols(3, 4, 5, rs=range(5, 9))), ('C1', pts((9, 1), (9, 7)))])
S(440, 'day_of_the_dead', 'The day of the dead: sugar skulls carried down to the altar among the candles.', dolls=True,
  layers=[('DOLL_A', pts((1, 2), (1, 6))), ('W1', rows(5, cols=(0, 1, 2, 6, 7, 8))), ('C1', rows(7, cols=range(3, 6)))])
S(441, 'cempasuchil', 'Marigolds by the cartload: paths of orange petals to lead the visitors home.', shape='crescent',
  layers=[('f', pts((4, 1), (4, 7), (5, 3), (5, 5), (7, 4))), ('B1', rows(9, cols=range(0, 9)))])
S(442, 'pan_de_muerto', 'The bread of the dead: a round sweet loaf with its bones of dough and its sugar.', shape='dome',
  layers=[('K2', solid_diamond(6, 4, 1)), ('K1', ring(6, 4, 2))])
S(443, 'guadalupe', 'The basilica on the hill: pilgrims on their knees up the steps, the old church leaning beside.', shape='steps', colors=5,
  layers=[('B2', rows(4, cols=range(2, 7))), ('W1', rows(7, cols=range(0, 9)))])
S(444, 'coyoacan', 'The old village of coyotes: cobbled lanes, its square of fountains, the bookshops round it.',
  layers=[('C1', ring(6, 4, 2) & checker(2, 9, 0)), ('B1', solid_diamond(6, 4, 1))])
S(445, 'metro', 'The orange trains of the underground: a picture for every station, and the pieces go down the tunnel.', warp=3,
  layers=[('B1', rows(6, cols=range(0, 9))), ('W2', rows(8, cols=range(1, 8, 3)))])
S(446, 'popocatepetl', 'The smoking mountain: its puffs rise into the sky, and everything rises with them.', gravity='up', shape='temple',
  layers=[('W2', rows(6, cols=range(3, 6))), ('B1', rows(4, 8, cols=range(1, 8)))])
S(447, 'tamales', 'Tamales in their corn husks, steamed in the big pot on the corner at breakfast.', shape='bowl',
  layers=[('K1', rows(6, 8, cols=range(1, 8))), ('K2', rows(7, cols=range(2, 7)))])
S(448, 'la_merced', 'The great market: chillies red and green, mangoes yellow, blue corn, stall after stall.',
  layers=[('Wr1', box(4, 5, 0, 1)), ('Wg1', box(4, 5, 7, 8)), ('Wy1', box(7, 8, 0, 1)), ('Wb1', box(7, 8, 7, 8)), ('C1', rows(6, cols=range(3, 6)))])
S(449, 'national_palace', 'The palace on the square: the murals of the whole history of the land up its stairs.', shape='portico',
  layers=[('Wr2', pts((3, 2), (3, 6))), ('Wg2', pts((3, 4))), ('W2', rows(8, cols=range(0, 9, 2)))])
S(450, 'pinatas', 'The pinata bursts: sweets pour out, and two more are hung while the children sing.',
  layers=[('BUBBLE_MAKER2', pts((6, 2), (6, 6))), ('B1', rows(3, cols=range(1, 8)) | pts((5, 2), (5, 6))), ('B2', pts((4, 4)))])
S(451, 'jacarandas', 'Spring in the city: the jacarandas in flower, purple along every street.', shape='crescent',
  layers=[('f', pts((3, 0), (3, 8), (5, 2), (5, 6), (8, 4))), ('W1', rows(9, cols=(1, 3, 5, 7)))])
S(452, 'anthropology_museum', 'The museum of the old peoples: the stone figures carried out under the great umbrella.', dolls=True,
  layers=[('DOLL_B', pts((1, 1), (1, 7))), ('DOLL_A_X2Y2', pts((3, 3))), ('W1', rows(6, cols=range(0, 9)) - pts((6, 3), (6, 4))), ('B1', rows(8, cols=range(2, 7)))])
S(453, 'sun_stone', 'The sun stone: its rings of signs round the face in the middle, carved in basalt.',
  layers=[('W2', diamond(5, 4, 3)), ('C1', diamond(5, 4, 1)), ('B2', pts((5, 4)))])
S(454, 'axolotl', 'The axolotl of the canals: it smiles in the dark water, and never grows up.', shape='island',
  layers=[('B2', box(4, 5, 3, 5)), ('B1', frame(3, 7, 1, 7) - box(4, 5, 3, 5))])
S(455, 'voladores', 'The flyers on the pole: four men on ropes, and everything climbs the pole before they fly.', gravity='up', shape='spire',
  layers=[('K2', pts((5, 2), (5, 6))), ('K1', rows(7, cols=range(1, 8))), ('C1', cols(4, rs=range(4, 7)))])
S(456, 'talavera', 'Painted tiles of blue and white, laid in a pattern on the church front.',
  layers=[('C1', checker(3, 8, 0, range(1, 8))), ('Wb1', pts((9, 0), (9, 8)))])
S(457, 'hot_chocolate', 'Chocolate whisked in the clay jug until it froths: the old drink of the city.', shape='sombrero',
  layers=[('K3', pts((6, 4))), ('K2', pts((5, 4), (7, 3), (7, 5))), ('K1', rows(8, cols=range(1, 8)))])
S(458, 'monarchs', 'The orange butterflies in their millions, come south for the winter to the fir woods.', colors=5,
  layers=[('B2', checker(3, 5, 0)), ('B1', rows(7, 8, cols=range(1, 8)))])
S(459, 'soumaya', 'The silver museum like a twisted drum: its hexagons shining, its halls going round and round.', shape='dome',
  layers=[('W2', ring(6, 4, 2) & checker(2, 9, 1)), ('B2', solid_diamond(6, 4, 1))])
S(460, 'night_of_candles', 'The night of the dead in the graveyard: candles lit on every grave, the band playing.', dolls=True, colors=5,
  layers=[('DOLL_C', pts((1, 2), (1, 6))), ('W2', box(4, 5, 0, 2) | box(4, 5, 6, 8)), ('C1', rows(7, cols=range(1, 8)))])
S(461, 'folk_ballet', 'The folk ballet: skirts spinning like wheels, ribbons of every colour.',
  layers=[('B2', ring(5, 4, 1)), ('B1', ring(5, 4, 3) & checker(2, 8, 0))])
S(462, 'tianguis', 'The street market under its pink awnings: here on Tuesday, gone on Wednesday.',
  layers=[('W1', rows(4, cols=range(0, 9, 2)) | rows(7, cols=range(1, 9, 2))), ('B1', rows(9, cols=range(2, 7)))])
S(463, 'chinampas', 'The islands of mud and reeds where the farmers grow flowers, water all round.', shape='island',
  layers=[('f', pts((3, 2), (3, 6), (6, 4))), ('W2', box(5, 5, 2, 6) - pts((5, 4))), ('C1', pts((8, 2), (8, 6)))])
S(464, 'azteca', 'The great stadium: a hundred thousand voices, and the ball caged in the net.', shape='bowl',
  layers=[('C2', pts((6, 3), (6, 5))), ('C1', rows(7, cols=range(2, 7))), ('W2', rows(4, cols=(0, 8)))])
S(465, 'tlatelolco', 'The square of three cultures: the old temple, the church and the towers, stone on stone.', shape='temple',
  layers=[('W3', pts((6, 3), (6, 5))), ('W2', rows(7, cols=range(2, 7))), ('W1', rows(8, cols=range(1, 8)))])
S(466, 'elotes', 'Corn on the cob from the cart: mayonnaise, cheese and chilli, one in each hand.', shape='aqueduct',
  layers=[('K1', rows(4, cols=range(0, 9))), ('K2', pts((8, 0), (8, 4), (8, 8)))])
S(467, 'cablebus', 'The cable cars over the hills: in at one station, over the roofs and out at the next.', warp=4,
  layers=[('C1', rows(3, cols=range(0, 9, 2))), ('W2', rows(8, cols=range(1, 8, 2)))])
S(468, 'desert_of_lions', 'The old monastery in the pine woods above the city, its walls thick with moss.', shape='gate',
  layers=[('W2', cols(0, 8, rs=range(3, 8))), ('C2', rows(8, cols=range(3, 6)))])
S(469, 'polanco', 'The district of parks and shop windows: every pane of glass in its own frame.',
  layers=[('C1', checker(3, 8, 1, range(1, 8))), ('W2', pts((9, 0), (9, 8)))])
S(470, 'altar_of_offerings', 'The altar of offerings: bread, fruit, candles and photographs, and the little figures set on top.', dolls=True, shape='bowl',
  layers=[('DOLL_B', pts((1, 1), (1, 7))), ('W1', rows(5, cols=range(0, 9))), ('K2', rows(7, cols=range(2, 7)))])
S(471, 'roma', 'The old quarter of mansions: trees over the avenues, cafes on every corner.',
  layers=[('Jr1', solid_diamond(5, 2, 1)), ('Jg1', solid_diamond(5, 6, 1)), ('B1', rows(9, cols=range(0, 9)))])
S(472, 'chapultepec_forest', 'The great wood of the city: lakes with boats, the zoo and the old cypresses.', shape='crescent',
  layers=[('B2', rows(5, cols=(0, 1, 7, 8))), ('B1', rows(6, 8, cols=range(0, 9)))])
S(473, 'feathered_serpent', 'The feathered serpent winds down the temple steps, its scales of green stone.', shape='temple',
  layers=[('W2', diag(4) & box(4, 9, 0, 8)), ('Wg2', pts((6, 4), (8, 6))), ('B1', rows(9, cols=(0, 2)))])
S(474, 'mole', 'Mole: twenty spices and a little chocolate, stirred for a whole day in the copper pot.', colors=5,
  layers=[('K3', pts((5, 3), (5, 5))), ('K2', rows(6, cols=range(2, 7))), ('K1', rows(8, cols=range(0, 9, 2)))])
S(475, 'obsidian', 'Black glass from the volcano, cut into mirrors and knives, sharp and hard.',
  layers=[('W3', pts((5, 2), (5, 6))), ('W2', rows(7, cols=range(1, 8))), ('C1', pts((4, 4)))])
S(476, 'serenata', 'A serenade under the balcony at midnight: the band, the roses and the window opening.', shape='sombrero', colors=5,
  layers=[('B3', pts((3, 4))), ('B2', pts((4, 3), (4, 5))), ('B1', rows(7, cols=range(1, 8)))])
S(477, 'palacio_postal', 'The post office palace: its bronze stairs and windows of gold, the letters sorted in rows.', shape='portico',
  layers=[('Wy2', pts((3, 2), (3, 6))), ('Wr1', pts((3, 4))), ('C1', rows(8, cols=range(0, 9, 2)))])
S(478, 'aqueduct', 'The old aqueduct along the avenue: its arches of stone, the water running over them.', shape='aqueduct',
  layers=[('W2', rows(5, cols=range(0, 9))), ('B1', rows(8, cols=(0, 4, 8)))])
S(479, 'castle_of_fireworks', 'The castle of fireworks: its wheels spinning, its rockets going up one after another.', colors=5,
  extra_goals=CRAYONS, layers=[('CRAYON_6_DIFF', pts((9, 2), (9, 6))), ('B2', pts((3, 3), (3, 5))), ('W2', rows(6, cols=(0, 1, 7, 8)))])
S(480, 'farewell_zocalo', 'Farewell at the great square: the flag lowered at dusk, the mariachis playing once more.', dolls=True, shape='dome',
  layers=[('DOLL_B', pts((1, 4))), ('W2', tri(4, 3)), ('B1', rows(8, cols=range(1, 8))), ('C1', pts((7, 1), (7, 7)))])
