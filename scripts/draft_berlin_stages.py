"""Drafts Berlin's stages from hand-made board shapes and obstacle motifs (scripts/stage_drafts.py). A stage keeps the
moves and stars that it has: scripts/tune_stages.py sets those from the bot's plays.

    python3 scripts/draft_berlin_stages.py
"""
from stage_drafts import Drafter, rows, cols, tri, diamond, solid_diamond, diag, checker, frame, box, ring, pts

S = Drafter('berlin').stage
CRAYONS = {'CRAYON': 0}
S(361, 'unter_den_linden', 'The avenue of lime trees: two rows of them, leaves in bubbles, from the palace to the gate.',
  layers=[('B1', cols(1, 7, rs=range(3, 9))), ('W1', rows(9, cols=range(3, 6)))])
S(362, 'brandenburg_gate', 'The great gate: six columns under the beam, the chariot of four horses on the top.', shape='portico',
  layers=[('W2', rows(3, cols=range(1, 8))), ('W1', pts((8, 2), (8, 4), (8, 6)))])
S(363, 'pretzel', 'A pretzel from the baker\'s cart: its knot of dough, the salt on the crust.',
  layers=[('K1', ring(4, 2, 1) | ring(4, 6, 1)), ('K2', pts((7, 4)))])
S(364, 'spree', 'The river through the middle of the city: boats under the bridges, in at one end and out at the other.', warp=4,
  layers=[('B1', rows(3, cols=range(0, 9, 2))), ('W1', rows(8, cols=range(1, 8)))])
S(365, 'tv_tower', 'The television tower: its silver ball high over the square, the shaft of concrete below.', shape='spire',
  layers=[('W2', cols(4, rs=range(5, 10))), ('B2', pts((2, 3), (2, 5))), ('B1', pts((3, 3), (3, 5), (1, 4)))])
S(366, 'currywurst', 'Sausage with curry sauce, cut in rounds, a chip fork in each, sold from the stand under the railway.',
  layers=[('Jr1', rows(5, cols=range(2, 7))), ('Jy1', rows(7, cols=range(1, 8, 2))), ('W1', pts((9, 0), (9, 8)))])
S(367, 'museum_island', 'The island of museums: five of them, the river round them, their treasures caged.', shape='island',
  layers=[('C1', box(4, 5, 2, 6)), ('W2', rows(7, cols=range(3, 6)))])
S(368, 'cathedral', 'The cathedral by the river: its green dome over the steps, four towers round it.', shape='dome',
  layers=[('W1', tri(2, 3)), ('B1', rows(6, cols=range(0, 9))), ('C1', pts((8, 1), (8, 7)))])
S(369, 'checkpoint', 'The old crossing point: the hut, the sign, and the road barred twice over.',
  layers=[('C2', rows(5, cols=range(2, 7))), ('W2', rows(7, cols=(0, 1, 7, 8)))])
S(370, 'wall', 'The wall that cut the city in two: the pieces fall on either side of it.', shape='wall',
  layers=[('W2', rows(5, 6, cols=(2, 6))), ('B2', rows(3, cols=(1, 7))), ('C1', rows(8, cols=(0, 3, 5, 8)))])
S(371, 'tiergarten', 'The great park: paths under the trees, flowers in the meadows, the column of victory in the middle.',
  layers=[('f', pts((3, 1), (3, 7), (5, 4), (7, 2), (7, 6))), ('B1', rows(9, cols=range(0, 9)))])
S(372, 'victory_column', 'The column of victory: the golden angel on top, its ring of guns below.', shape='obelisk',
  layers=[('W1', cols(4, rs=range(3, 9))), ('C1', pts((6, 2), (6, 6)))])
S(373, 'gallery_wall', 'The longest stretch of the wall left standing, painted from end to end: crayons of every colour.',
  extra_goals=CRAYONS, layers=[('CRAYON_6_SAME', pts((9, 1), (9, 7))), ('CRAYON_3_SAME', pts((9, 4))),
                               ('B1', rows(4, cols=range(0, 9))), ('B2', pts((5, 2), (5, 6)))])
S(374, 'doner', 'The kebab from the spit: shaved thin, heaped in bread, sauces red and white.', shape='bowl',
  layers=[('K2', rows(6, cols=range(2, 7))), ('K1', rows(8, cols=range(1, 8))), ('Jr1', pts((4, 4)))])
S(375, 'reichstag', 'The parliament: its glass dome where visitors walk up the spiral to look down on the hall.', shape='dome',
  layers=[('B2', tri(1, 3)), ('W2', rows(6, cols=range(1, 8))), ('C1', pts((8, 4)))])
S(376, 'ampelmann', 'The little man of the crossing lights: red, he stands; green, he walks.',
  layers=[('Wr1', box(3, 4, 2, 3)), ('Wg1', box(6, 7, 5, 6)), ('W1', pts((9, 0), (9, 4), (9, 8)))])
S(377, 'flea_market', 'The Sunday flea market in the park: the dealers\' stalls, the singers in the amphitheatre.',
  dolls=True, layers=[('DOLL_C_X2Y2', pts((3, 3))), ('DOLL_B', pts((1, 7))), ('W1', rows(6, cols=range(0, 9)) - pts((6, 3), (6, 4)))])
S(378, 'oberbaum_bridge', 'The red brick bridge with its two towers: the train above, the road beneath, the river below.', shape='gate',
  layers=[('W2', box(5, 6, 0, 1) | box(5, 6, 7, 8)), ('B1', rows(8, cols=range(2, 7)))])
S(379, 'tempelhof', 'The old airfield, now a park: kites over the runways, and everything rises with the wind.', gravity='up',
  layers=[('B1', rows(4, 6, cols=range(1, 8))), ('W2', pts((8, 2), (8, 6))), ('C1', pts((2, 4)))])
S(380, 'berliner', 'Doughnuts with jam, dusted with sugar, one on every plate of the New Year.',
  layers=[('Jr1', pts((3, 2), (3, 6), (7, 2), (7, 6))), ('Jy1', solid_diamond(5, 4, 1)), ('K1', rows(9, cols=range(1, 8, 2)))])
S(381, 'alexanderplatz', 'The great square: the world clock, the fountain and the trams crossing in every direction.',
  layers=[('W2', ring(5, 4, 1)), ('B1', ring(5, 4, 3) & checker(2, 8, 1)), ('C1', pts((5, 4)))])
S(382, 'world_clock', 'The world clock: its ring of cities, each hour in its own colour.',
  layers=[('Wr1', pts((3, 4))), ('Wy1', pts((5, 2))), ('Wb1', pts((5, 6))), ('Wg1', pts((7, 4))), ('W2', ring(5, 4, 3) & checker(2, 8, 0))])
S(383, 'potsdamer_platz', 'The square of towers: glass and steel under a tented roof, built where the wall once ran.', shape='twin',
  layers=[('W2', cols(1, 7, rs=range(4, 8))), ('C2', pts((8, 4)))])
S(384, 'memorial_church', 'The broken tower of the old church, kept as it was, beside the new one of blue glass.', shape='spire',
  layers=[('B2', pts((2, 4), (3, 4))), ('Wb1', rows(6, cols=range(2, 7))), ('C1', rows(8, cols=range(0, 9, 2)))])
S(385, 'kudamm', 'The grand avenue of shops: windows lit, bags and boxes carried out to the kerb.', dolls=True,
  layers=[('DOLL_A', pts((1, 1), (1, 7))), ('W1', rows(4, cols=range(0, 9, 2))), ('W2', rows(7, cols=range(1, 8, 2)))])
S(386, 'zoo', 'The zoo by the station: the elephant gate, the bears and the pandas behind their bars.', shape='gate',
  layers=[('C1', box(4, 6, 3, 5)), ('C2', pts((8, 0), (8, 8))), ('B1', rows(9, cols=range(2, 7)))])
S(387, 'charlottenburg', 'The palace of the queen: its gardens, its orangery and its dome with the golden figure.', shape='dome',
  layers=[('f', pts((4, 2), (4, 6), (6, 4), (8, 1), (8, 7))), ('W2', rows(7, cols=range(3, 6)))])
S(388, 'ice_rink', 'Skating in winter on the square by the theatre: turn and glide, the pieces slide in from the side.',
  layers=[('B2', rows(4, cols=range(1, 8, 2))), ('B1', rows(6, 8, cols=range(0, 9)))])
S(389, 'hackesche_hoefe', 'The linked courtyards of tiles and shops: one yard opens into the next and the next.',
  layers=[('W2', frame(2, 5, 0, 3) | frame(2, 5, 5, 8)), ('C1', frame(6, 9, 2, 6))])
S(390, 'philharmonic', 'The yellow concert hall like a tent: the orchestra in the middle, the seats rising all round.', shape='bowl', colors=5,
  layers=[('W3', pts((7, 4))), ('W2', ring(7, 4, 1)), ('B2', pts((3, 1), (3, 7)))])
S(391, 'gendarmenmarkt', 'The finest square: two churches with domes and the theatre between them.', shape='twin',
  layers=[('K2', pts((4, 1), (4, 7))), ('K1', rows(6, cols=range(0, 9))), ('B1', pts((8, 4)))])
S(392, 'bear', 'The bear of the city: painted bears stand on every corner, each in its own colours.',
  layers=[('Wr1', pts((3, 2), (3, 6))), ('Wb1', pts((5, 1), (5, 7))), ('Wy1', pts((7, 3), (7, 5))), ('C1', box(5, 6, 3, 5))])
S(393, 'spreewald', 'Gherkins from the forest of canals, sold from barrels: sour, sweet and spiced.', shape='crescent',
  layers=[('K2', pts((5, 1), (5, 7))), ('K1', rows(8, cols=range(0, 9))), ('B1', rows(4, cols=(2, 6)))])
S(394, 'ubahn', 'The yellow underground trains: down the stairs, through the tunnel and up at the next station.', warp=5,
  layers=[('W2', rows(4, cols=range(1, 8, 2))), ('C1', rows(8, cols=range(0, 9, 2)))])
S(395, 'pergamon', 'The great altar rebuilt in the museum: its steps and its frieze of gods and giants.', shape='steps',
  layers=[('W2', rows(5, cols=range(1, 8))), ('C1', rows(7, cols=range(0, 9))), ('B2', pts((1, 4)))])
S(396, 'nefertiti', 'The painted queen in her blue crown, alone in her room of the museum.', shape='obelisk',
  layers=[('Wb1', box(3, 4, 3, 5)), ('Wy1', rows(6, cols=range(2, 7))), ('C2', pts((8, 1), (8, 7)))])
S(397, 'christmas_market', 'The Christmas market: wooden huts, mulled wine and gingerbread hearts hung in strings.',
  layers=[('K2', rows(4, cols=range(0, 9, 2))), ('Jr1', rows(6, cols=range(1, 8, 2))), ('B1', rows(8, cols=range(0, 9)))])
S(398, 'glass_dome', 'Up the ramp of the dome: the spiral goes round and round, and everything climbs it.', gravity='up', shape='dome',
  layers=[('B2', pts((3, 2), (4, 4), (5, 6), (6, 2))), ('W2', rows(8, cols=range(2, 7))), ('C1', pts((2, 4)))])
S(399, 'kreuzberg', 'The old quarter by the canal: murals on the walls, bubbles of music from every door.',
  layers=[('BUBBLE_MAKER2', pts((6, 4))), ('B1', rows(3, cols=range(0, 9)) | pts((6, 2), (6, 6))), ('B2', rows(8, cols=(1, 7)))])
S(400, 'festival_of_lights', 'The festival of lights: every landmark painted in colour by the projectors for ten nights.', colors=5,
  extra_goals=CRAYONS, layers=[('CRAYON_3_SAME', pts((9, 2), (9, 6))), ('B2', pts((3, 3), (3, 5))), ('B1', rows(5, cols=(0, 1, 7, 8)))])
S(401, 'landwehr_canal', 'The canal under the willows: the tourist boats go under the bridges one by one.', shape='island',
  layers=[('B1', rows(5, cols=range(0, 9))), ('W2', box(7, 8, 3, 5))])
S(402, 'molecule_man', 'Three figures of metal stand in the river where three quarters meet.', dolls=True,
  layers=[('DOLL_B', pts((1, 1), (1, 4), (1, 7))), ('W1', rows(5, cols=range(0, 9))), ('C1', rows(7, cols=(2, 6)))])
S(403, 'treptow', 'The park by the river: the lawns, the memorial, and the boats for hire.',
  layers=[('f', pts((3, 3), (3, 5), (5, 1), (5, 7), (7, 4))), ('W2', rows(8, cols=(1, 2, 6, 7)))])
S(404, 'teufelsberg', 'The hill built from the city\'s rubble, the white domes of the listening station on top.', shape='dome',
  layers=[('B2', tri(1, 2)), ('W2', rows(5, cols=range(1, 8))), ('W1', rows(7, cols=range(0, 9)))])
S(405, 'stadium', 'The old stadium: its ring of stone seats, the bell tower and the blue running track.',
  layers=[('C2', ring(5, 4, 2)), ('B1', pts((5, 4))), ('W2', rows(9, cols=(0, 8)))])
S(406, 'bode_museum', 'The museum at the tip of the island, its dome over the water, statues carried out to the light.',
  dolls=True, layers=[('DOLL_B_X2Y2', pts((3, 3))), ('W2', rows(6, cols=(0, 1, 2, 6, 7, 8))), ('B1', rows(8, cols=range(2, 7)))])
S(407, 'trabant', 'The little cars of plastic, in a row of colours, for a drive round the city.', shape='crescent',
  layers=[('Wr1', pts((5, 0))), ('Wy1', pts((5, 8))), ('Wb1', pts((6, 1), (6, 7))), ('Wg1', pts((8, 3), (8, 5))), ('B1', rows(3, cols=range(3, 6)))])
S(408, 'sbahn_ring', 'The railway round the city: the trains go round and round and never stop.',
  layers=[('W2', ring(5, 4, 3) & checker(2, 8, 0)), ('C1', ring(5, 4, 1)), ('B2', pts((5, 4)))])
S(409, 'humboldt_forum', 'The palace built again: three fronts of old, a fourth of new stone, and a dome on top.', shape='dome',
  layers=[('W3', pts((5, 4))), ('W2', rows(5, cols=(2, 3, 5, 6))), ('C2', rows(8, cols=(1, 4, 7)))])
S(410, 'kaiser_wilhelm', 'The bells of the broken tower at night: the city around it glows blue and gold.', shape='spire', colors=5,
  layers=[('Wb1', cols(4, rs=range(2, 6))), ('Wy1', rows(7, cols=range(2, 7))), ('C1', rows(9, cols=(1, 7)))])
S(411, 'friedrichstrasse', 'The long street of shops, the station over it and the theatre of revues.',
  layers=[('K2', cols(2, 6, rs=range(4, 7))), ('B1', rows(8, cols=range(0, 9)))])
S(412, 'wannsee', 'The lake at the edge of the forest: a beach of sand, sailing boats and the steamer across.', shape='bowl',
  layers=[('B2', rows(4, cols=range(2, 7))), ('B1', rows(7, cols=range(0, 9))), ('W1', pts((9, 4)))])
S(413, 'carnival_of_cultures', 'The summer parade: dancers from every country, floats of every colour.',
  extra_goals=CRAYONS, layers=[('CRAYON_3_SAME', pts((9, 1), (9, 7))), ('CRAYON_6_SAME', pts((9, 4))),
                               ('C1', rows(5, cols=range(1, 8, 2))), ('B1', rows(3, cols=range(0, 9, 2)))])
S(414, 'sanssouci', 'The summer palace on its vineyard terraces, the rows of vines stepping down the hill.', shape='steps',
  layers=[('K1', rows(4, 6, cols=range(1, 8))), ('K2', rows(8, cols=range(2, 7)))])
S(415, 'bunker', 'The bunker of concrete, now full of art: walls two metres thick.',
  layers=[('W3', box(5, 6, 3, 5)), ('W2', frame(4, 7, 2, 6) - box(5, 6, 3, 5))])
S(416, 'spaeti', 'The corner shop open all night: fridges of lemonade, bubbles rising in every bottle.', shape='twin',
  layers=[('BUBBLE_MAKER2', pts((6, 1), (6, 7))), ('B1', rows(4, cols=(0, 1, 2, 6, 7, 8))), ('W2', rows(8, cols=range(3, 6)))])
S(417, 'techno', 'The club in the old power station: the bass from the turbines\' hall, the lights in every colour.', colors=5,
  layers=[('Jr1', checker(4, 5, 0, range(1, 8))), ('Jb1', checker(7, 8, 1, range(1, 8)))])
S(418, 'night_train', 'The last train across the river at night: down the tunnel, under the water and up again.', warp=3,
  layers=[('C1', rows(6, cols=range(0, 9, 2))), ('W2', rows(8, cols=range(1, 8, 2)))])
S(419, 'reunion', 'The night the wall opened: everyone climbs on it, and the pieces of it are carried away.', dolls=True, shape='wall',
  layers=[('DOLL_C', pts((1, 1), (1, 7))), ('W2', rows(4, cols=(1, 2, 6, 7))), ('C1', rows(7, cols=(0, 3, 5, 8)))])
S(420, 'farewell_gate', 'Farewell at the gate: the avenue, the river, the tower and the bear once more.', shape='portico',
  dolls=True, layers=[('DOLL_C', pts((1, 1), (1, 7))), ('W2', rows(4, cols=range(2, 7))), ('C1', pts((7, 1), (7, 7)))])
